#pragma once
// The test classes of the window, by name. Each file tests/qt/NameTest.cpp
// defines NewNameTest(); the build finds the files and writes their list,
// the declarations and AllTests(), into QtTestList.h.

#include "QtTestList.h"
