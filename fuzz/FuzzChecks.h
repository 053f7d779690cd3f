#pragma once

#include <QString>
#include <QStringView>

// Checks shared by the fuzz targets. A failed check prints what broke and aborts, so that
// libFuzzer keeps the input as a crash.

void Require(bool condition, const char *what, const QString &detail = {});

// No half of a surrogate pair: text that UTF-8 can hold as it is.
bool IsWellFormedUtf16(QStringView text);

// Whether two forms of an address open the same page: the same characters behind their escapes,
// or equal as a URL parser reads them (a host in its ASCII form equals the same host in Unicode).
// An escape never equals the escaped escape: "%41" is not "%2541".
bool SameAddress(const QString &a, const QString &b);
