-- The day each punch belongs to, read as processing reads the punches. Only a punch whose
-- direction is exactly 'I' or 'O' is one (processing passes over any other letter, a lower-case
-- one included), on either engine. A day holds the punches near its working rows (times in and
-- out, a shift neither a rest day nor a paid leave) and near the overtime filed for it, whose
-- pairs processing matches against them: from four hours before a row's or a filing's start to
-- four hours after its end, so the overtime filed after a night carries the night's punches to
-- its end. A punch inside a row's or a filing's own times belongs to that day before any day whose
-- window only reaches it (a very late arrival inside the night shift's hours is the night's);
-- among the days that hold it alike an IN goes to the latest (it starts that day's work) and an
-- OUT to the earliest (it ends the night). A punch no day holds belongs to its calendar day.
-- (One look at the rows and filings near the punch: each is keyed by whether the punch lies
-- inside its own times, 1 inside for an IN's largest key and 0 inside for an OUT's smallest, then
-- by its day, whose first ten characters are its date; each source is searched by the employee
-- and the days around the punch. A punch without overtime filed for
-- the days around it has the look at the schedule rows alone.)
-- The days are those of script 025; only the window's test is written the other way round. A
-- row's or a filing's window holds the punch when it starts no later than four hours after the
-- punch and ends no earlier than four hours before it: the punch's own time is moved by four
-- hours, once for each look at the rows near it, where 025 moved the times of every row and
-- filing near it (on a server each move is a call of a function, about a million of them for one
-- period of a large organisation). The rows' times are compared as they are stored, inside the
-- indexes of the schedule rows and of the filings by employee and day, which hold them.
DROP VIEW vwPunchDay;
CREATE VIEW vwPunchDay AS
SELECT l.LogId, l.Empnum, l.LogDate, l.Direction,
       IFNULL(CASE WHEN EXISTS (SELECT 1 FROM tbtOvertime x
                                WHERE x.Empnum = l.Empnum AND x.OTDate >= date(l.LogDate, '-1 day') AND x.OTDate < date(l.LogDate, '+2 days'))
              THEN (SELECT substr(CASE WHEN l.Direction = 'I'
                                       THEN MAX(CASE WHEN l.LogDate >= w.RowFrom AND l.LogDate <= w.RowTo THEN '1' ELSE '0' END || w.Day)
                                       ELSE MIN(CASE WHEN l.LogDate >= w.RowFrom AND l.LogDate <= w.RowTo THEN '0' ELSE '1' END || w.Day)
                                  END, 2, 10)
                    FROM (SELECT s.sDate AS Day, s.TimeIn AS RowFrom, s.TimeOut AS RowTo
                          FROM tbtMultiSched s JOIN tbcShifts sh ON sh.Code = s.Code
                          WHERE s.Empnum = l.Empnum AND s.sDate >= date(l.LogDate, '-1 day') AND s.sDate < date(l.LogDate, '+2 days')
                            AND s.TimeIn IS NOT NULL AND s.TimeOut IS NOT NULL
                            AND IFNULL(sh.RestDay, 0) = 0 AND IFNULL(sh.PayType, '1') <> '2'
                          UNION ALL
                          SELECT o.OTDate, o.TimeFrom, o.TimeTo
                          FROM tbtOvertime o
                          WHERE o.Empnum = l.Empnum AND o.OTDate >= date(l.LogDate, '-1 day') AND o.OTDate < date(l.LogDate, '+2 days')
                            AND o.TimeFrom IS NOT NULL AND o.TimeTo IS NOT NULL) w
                    WHERE w.RowFrom <= datetime(l.LogDate, '+4 hours') AND w.RowTo >= datetime(l.LogDate, '-4 hours'))
              ELSE (SELECT substr(CASE WHEN l.Direction = 'I'
                                       THEN MAX(CASE WHEN l.LogDate >= s.TimeIn AND l.LogDate <= s.TimeOut THEN '1' ELSE '0' END || s.sDate)
                                       ELSE MIN(CASE WHEN l.LogDate >= s.TimeIn AND l.LogDate <= s.TimeOut THEN '0' ELSE '1' END || s.sDate)
                                  END, 2, 10)
                    FROM tbtMultiSched s JOIN tbcShifts sh ON sh.Code = s.Code
                    WHERE s.Empnum = l.Empnum AND s.sDate >= date(l.LogDate, '-1 day') AND s.sDate < date(l.LogDate, '+2 days')
                      AND s.TimeIn IS NOT NULL AND s.TimeOut IS NOT NULL
                      AND IFNULL(sh.RestDay, 0) = 0 AND IFNULL(sh.PayType, '1') <> '2'
                      AND s.TimeIn <= datetime(l.LogDate, '+4 hours') AND s.TimeOut >= datetime(l.LogDate, '-4 hours'))
              END,
              date(l.LogDate)) || ' 00:00:00' AS LogDay
FROM tbtLogSheet l
WHERE (l.Direction || '') COLLATE BINARY IN ('I', 'O');
