-- Who holds each lock of a long run (a processing run, an upload of the DTR): written by the run
-- that took the lock, read only when another run is refused for it, to tell that user whom to
-- ask. A row outlives its lock; the next run to take the lock writes its own.
CREATE TABLE tbsRunHolder (
    LockName     VARCHAR(200) NOT NULL PRIMARY KEY,
    UserId       VARCHAR(20),
    ComputerName VARCHAR(50),
    TakenDate    DATETIME
);
