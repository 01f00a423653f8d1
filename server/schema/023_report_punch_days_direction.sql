-- The day each punch belongs to, as before, with the direction deciding where two working days
-- hold a punch: an IN opens the later day, any other punch closes the earlier one. The morning
-- after a night shift both the night (to four hours after its time out) and a day shift starting
-- within eight hours of it hold the punches between: the OUT that ends the night stays with the
-- night, the IN that starts the day shift goes to the day shift (an IN never closes a night).
-- A punch is the employee's by the employee number it carries, never by its machine number.
DROP VIEW vwPunchDay;
CREATE VIEW vwPunchDay AS
SELECT l.LogId, l.Empnum, l.LogDate, l.Direction,
       IFNULL((SELECT date(CASE WHEN l.Direction = 'I' THEN MAX(s.sDate) ELSE MIN(s.sDate) END) || ' 00:00:00'
               FROM tbtMultiSched s JOIN tbcShifts sh ON sh.Code = s.Code
               WHERE s.Empnum = l.Empnum AND s.sDate >= date(l.LogDate, '-1 day') AND s.sDate < date(l.LogDate, '+2 days')
                 AND s.TimeIn IS NOT NULL AND IFNULL(sh.RestDay, 0) = 0 AND IFNULL(sh.PayType, '1') <> '2'
                 AND l.LogDate >= datetime(s.TimeIn, '-4 hours') AND l.LogDate <= datetime(s.TimeOut, '+4 hours')),
              date(l.LogDate) || ' 00:00:00') AS LogDay
FROM tbtLogSheet l;
