#pragma once

#include <QString>
#include <QStringView>

// Checks shared by the fuzz targets. A failed check prints what broke and aborts, so that
// libFuzzer keeps the input as a crash.

void Require(bool condition, const char *what, const QString &detail = {});

// No half of a surrogate pair: text that UTF-8 can hold as it is.
bool IsWellFormedUtf16(QStringView text);

// Whether stored is address in the form a favorite keeps it, a form that storing again leaves
// as it is.
bool StoredAs(const QString &address, const QString &stored);
