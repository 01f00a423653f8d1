// Precompiled once for all the test programs: widgets.h, GoogleTest and QtTest.
#include "widgets.h"

#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
