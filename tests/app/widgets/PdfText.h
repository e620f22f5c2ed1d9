#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

// What poppler's tools read in a PDF file: its summary, its fonts and its words with their boxes, in
// points from the page's top left corner.
namespace PdfText {
struct Word {
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

// The tool's standard output; nothing when it did not end within 20 seconds.
inline QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString info(const QString& pdf) {
    return run("pdfinfo", {pdf});
}

inline QString fonts(const QString& pdf) {
    return run("pdffonts", {pdf});
}

inline int pageCount(const QString& pdf) {
    QRegularExpressionMatch pages = QRegularExpression(R"(Pages:\s+(\d+))").match(info(pdf));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

inline std::vector<Word> words(const QString& pdf) {
    static const QRegularExpression kTag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    int page = 0;
    for (const QRegularExpressionMatch& tag : kTag.globalMatch(run("pdftotext", {"-bbox", pdf, "-"}))) {
        if (tag.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        QString text = tag.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&#39;", "'");
        text.replace("&amp;", "&");
        words.push_back({page, tag.captured(1).toDouble(), tag.captured(2).toDouble(),
                         tag.captured(3).toDouble(), tag.captured(4).toDouble(), text});
    }
    return words;
}

// The words of a page whose top lies within `tolerance` of `top`, left to right.
inline std::vector<Word> line(const std::vector<Word>& words, int page, double top, double tolerance = 4) {
    std::vector<Word> found;
    for (const Word& word : words)
        if (word.page == page && word.yMin > top - tolerance && word.yMin < top + tolerance)
            found.push_back(word);
    return found;
}

// The first word with that text, or nullptr.
inline const Word* find(const std::vector<Word>& words, const QString& text, int page = 0) {
    for (const Word& word : words)
        if (word.text == text && (page == 0 || word.page == page)) return &word;
    return nullptr;
}
} // namespace PdfText
