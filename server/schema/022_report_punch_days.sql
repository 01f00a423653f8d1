-- The day each punch belongs to, for the reports that read punches by day. A scheduled working
-- day (schedule rows with times, neither a rest day nor a leave) holds the punches from four
-- hours before a row's time in to four hours after its time out, so the morning punch that ends
-- a night shift belongs to the night's day; where two days hold a punch it belongs to the
-- earlier. A punch no working day holds (a rest day, a day without a schedule, a stray punch)
-- belongs to its calendar day. The day is "yyyy-mm-dd 00:00:00". A reader narrowing by day
-- narrows LogDate too (a day's punches lie from the day before it to the day after it), and
-- tests the day once a group, in HAVING, where it can: each reading of LogDay looks it up.
CREATE VIEW vwPunchDay AS
SELECT l.LogId, l.Empnum, l.LogDate, l.Direction,
       IFNULL((SELECT date(MIN(s.sDate)) || ' 00:00:00'
               FROM tbtMultiSched s JOIN tbcShifts sh ON sh.Code = s.Code
               WHERE s.Empnum = l.Empnum AND s.sDate >= date(l.LogDate, '-1 day') AND s.sDate < date(l.LogDate, '+2 days')
                 AND s.TimeIn IS NOT NULL AND IFNULL(sh.RestDay, 0) = 0 AND IFNULL(sh.PayType, '1') <> '2'
                 AND l.LogDate >= datetime(s.TimeIn, '-4 hours') AND l.LogDate <= datetime(s.TimeOut, '+4 hours')),
              date(l.LogDate) || ' 00:00:00') AS LogDay
FROM tbtLogSheet l;
