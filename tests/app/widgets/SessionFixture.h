/*
 * Runs a PVApplication session for a test. The constructor clears the data folder and marks the
 * sync wizard as shown, a test can then seed users or protected databases, and start() builds and
 * runs the application over that state. openPath() and modal() observe the running application, so
 * start() has to come first. The destructor takes the application down before it removes the
 * folder.
 */
#pragma once

#include "../TestSyncPorts.h"
#include "DocumentsFolder.h"
#include "FKApplicationWindow.h"
#include "FKDesktopDocument.h"
#include "FKDocumentDatabase.h"
#include "FKPasswordCrib.h"
#include "HandheldUsersList.h"
#include "PVApplication.h"
#include "ProcessEventsUntil.h"
#include "QtMainThread.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

// An application over a data folder and defaults of the test's own, the first-run wizard done.
class SessionFixture : public ::testing::Test {
protected:
    SessionFixture() {
        std::filesystem::remove_all(dataFolder());
        defaults.setObject(true, "FKShowSyncWizardKey");
    }
    ~SessionFixture() override {
        // The members are destroyed after this body, so without the reset the application would
        // still exist while its folder is being removed.
        app.reset();
        std::filesystem::remove_all(dataFolder());
    }

    static std::string dataFolder() { return DocumentsFolder::path() + "/Fenmark Desktop"; }
    static std::string standalonePath() { return dataFolder() + "/Standalone.fkdatabase"; }
    // The name appears twice: "Ann" on device "X1" gives "Ann(X1)/Ann.fkdatabase" below the data
    // folder.
    static std::string userPath(const std::string& name, const std::string& device) {
        return dataFolder() + "/" + name + "(" + device + ")/" + name + ".fkdatabase";
    }
    static void addUsers(const std::map<std::string, std::string>& users) {
        // The map is keyed by device, so two devices may share a user name, but a device has one
        // user.
        for (const auto& [device, name] : users)
            HandheldUsersList::registerHandheld(name, device);
    }
    // A database at `path` with the password; closed again.
    static void makeProtected(const std::string& path, const std::string& password) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        FKDocumentDatabase database(path);
        FKPasswordCrib::setPassword(password);
    }

    PVApplication& start(PVApplication::SyncPorts ports = kTestSyncPorts) {
        // A second call builds the new application before the assignment destroys the old one.
        app = std::make_unique<PVApplication>(
            defaults, mainThread,
            [this](const QUrl&) {
                ++documentsOpened;
                return true;
            },
            10000, PVApplication::Launcher(), ports);
        app->start();
        return *app;
    }
    // Empty when no document is open.
    std::string openPath() const {
        FKDesktopDocument* document = app->document();
        return document ? document->path() : std::string();
    }
    // The alert that the application opened, once it shows.
    template <class Widget = QMessageBox> Widget* modal() {
        // The result of the wait is not used: the cast below gives null when no such widget came
        // up, so callers check the pointer.
        processEventsUntil(
            [] { return qobject_cast<Widget*>(QApplication::activeModalWidget()) != nullptr; });
        return qobject_cast<Widget*>(QApplication::activeModalWidget());
    }

    ScratchFolder folder;
    // Initialised from `folder`, which must therefore stay declared above it.
    UserDefaults defaults{folder.file("defaults.plist")};
    QtMainThread mainThread;
    // The user guide and other files opened with their default application.
    int documentsOpened = 0;
    std::unique_ptr<PVApplication> app;
};
