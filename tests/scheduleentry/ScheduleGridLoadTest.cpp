#include "tests/scheduleentry/ScheduleGridFixture.h"
using namespace tallora;
