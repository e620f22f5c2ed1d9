#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <stdexcept>

// The stand-in conduit (standin_conduit.py) in a process of its own, ended with this object.
class StandInConduit {
public:
    // Starts it with `arguments` and waits until it says it is ready.
    explicit StandInConduit(const QStringList& arguments) {
        _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _process.start("/usr/bin/python3", QStringList{CONDUIT_STANDIN_SCRIPT} + arguments);
        if (!waitForLine("ready", 10000)) throw std::runtime_error("the stand-in conduit did not start");
    }
    ~StandInConduit() {
        _process.kill();
        _process.waitForFinished(5000);
    }

    // Waits without the event loop for the line `line`, at most `milliseconds`.
    bool waitForLine(const QByteArray& line, int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        while (!hasSaid(line)) {
            int left = milliseconds - int(timer.elapsed());
            if (left <= 0 || !_process.waitForReadyRead(left)) return hasSaid(line);
        }
        return true;
    }
    // Whether it has said `line` so far; reads what has come, also from the event loop.
    bool hasSaid(const QByteArray& line) {
        _said += _process.readAllStandardOutput();
        return _said.split('\n').contains(line);
    }
    bool waitForExit(int milliseconds) { return _process.waitForFinished(milliseconds); }

private:
    QProcess _process;
    QByteArray _said;
};
