#pragma once

// Asks the handheld conduit whether it runs; the session bus answers it in the application.
class FKConduitPing {
public:
    virtual ~FKConduitPing() = default;

    // Whether the conduit answered its ping with YES in time; no conduit, no answer or a failure: false.
    virtual bool conduitIsRunning() = 0;
};
