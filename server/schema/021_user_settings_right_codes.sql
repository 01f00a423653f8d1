-- The two right codes of an access row are codes of the user-rights list (tbcTimekeepingRights,
-- up to 60 characters); the access rows held only 10 of them. The table is made again with
-- columns as wide as the list's codes, its rows kept in their order.
CREATE TABLE tbUserSettingsWide (
    UserSettingId  INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID         VARCHAR(20) NOT NULL,
    UserLevel      VARCHAR(2),
    DepartmentCode VARCHAR(10) DEFAULT '',
    SectionCode    VARCHAR(10) DEFAULT '',
    RightCode1     VARCHAR(60) DEFAULT '',
    RightCode2     VARCHAR(60) DEFAULT '',
    Status         VARCHAR(1) DEFAULT '1'
);
INSERT INTO tbUserSettingsWide (UserID, UserLevel, DepartmentCode, SectionCode, RightCode1, RightCode2, Status)
    SELECT UserID, UserLevel, DepartmentCode, SectionCode, RightCode1, RightCode2, Status
    FROM tbUserSettings ORDER BY UserSettingId;
DROP TABLE tbUserSettings;
ALTER TABLE tbUserSettingsWide RENAME TO tbUserSettings;
CREATE INDEX ixUserSettingsUser ON tbUserSettings (UserID);
