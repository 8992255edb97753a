#pragma once

// Cases of huge files, full folders and deep trees run only in the tests
// labelled stress, which set TARN_STRESS; the quick check leaves them out.
#include <QTest>

#define SKIP_UNLESS_STRESS()                                                                                           \
    do {                                                                                                               \
        if (!qEnvironmentVariableIsSet("TARN_STRESS"))                                                                 \
            QSKIP("a stress case: the stress label runs it");                                                          \
    } while (false)
