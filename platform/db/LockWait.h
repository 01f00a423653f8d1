#pragma once
// What the user sees while another program holds the database's write lock. The connection
// keeps trying for a while; between tries it asks the installed LockWait, which shows the
// please-wait window and may let the user stop waiting. Without one the connection just waits.
namespace tallora {

class LockWait {
public:
    virtual ~LockWait() = default;
    // Called between tries with the milliseconds waited so far; false stops the wait, and the
    // command fails with the message that the wait was cancelled.
    virtual bool Waiting(int elapsedMs) = 0;
    // Told before Waiting() when what is waited for is a database server's answer (a statement
    // that takes long, or a server that does not answer), not another user's save.
    virtual void WaitingForServer() {}
    // The wait is over: the lock was had, the time ran out or the user stopped it.
    virtual void Ended() = 0;
};

// The installed one, or nullptr.
LockWait* InstalledLockWait();
// Installs one (nullptr: none); returns the one installed before.
LockWait* SetLockWait(LockWait* wait);

} // namespace tallora
