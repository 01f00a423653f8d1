// Precompiled once per test program: widgets.h, GoogleTest and QtTest.
#include "widgets.h"

#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
