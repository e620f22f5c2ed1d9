#pragma once

#include "FKDocumentDatabase.h"
#include "RunLoopMainThread.h"
#include "ScratchFolder.h"

// A new user database with its default records as the default database, and the test's thread as
// the main thread, for one test.
class OnlineDatabase {
public:
    OnlineDatabase() { MainThread::install(&mainThread); }

    RunLoopMainThread mainThread;

private:
    ScratchFolder _folder;
    FKDocumentDatabase _document{_folder.file("user.fkdatabase")};
};
