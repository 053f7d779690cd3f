#pragma once

#include <QString>
#include <QUrl>

// What a typed, dropped, favorite or command-line address stands for. The text is trimmed
// first; whitespace alone is Empty. Then, in this order:
// - A scheme the browser opens is kept as typed (QUrl's tolerant parse, so a space in a path
//   becomes %20): http, https and ftp need a host (an empty path becomes "/"), file an absolute
//   path, data a comma, about and mailto something after the colon. view-source: must be
//   followed by what this interpreter reads as an http, https or file address, so
//   "view-source:example.com" opens the source of http://example.com/. Such a scheme with text
//   that does not parse is NotAnAddress, never a search: the user meant an address.
// - javascript: is always NotAnAddress, so that a pasted script never runs.
// - "/path", "~" and "~/path" are local files (HomePath for "~"); a relative path is a local
//   file when WorkingDirectory is set and the file exists there. That check comes before the
//   host names below, so "index.html" on the command line opens the file beside it.
// - Without a scheme, a host with an optional ":port" (1..65535) and then "/", "?" or "#" and
//   the rest becomes http://. A host is "localhost", an IPv4 literal of four decimal parts
//   without leading zeros (QUrl would read "010" as octal), a bracketed IPv6 literal, or a
//   dotted name whose last label is two or more letters (any script) or xn-- punycode; its
//   other labels hold letters, digits and hyphens. The url carries the host in its ASCII form
//   (QUrl encodes it; QUrl's display form may show the Unicode name again). Text with
//   whitespace or "@" before the first "/", "?" or "#" is not a host.
// - Anything else ("hello", "hello world", "1.5", "user@example.com", an unknown "word:rest")
//   is NotAnAddress, unless SearchTemplate holds "%s": then it is an Address, the template
//   with every "%s" replaced by the UTF-8 percent-encoded text, in which every character but
//   letters, digits and "-._~" is encoded, so the words can never change the template's own
//   query or fragment.
namespace AddressInterpreter {

struct Options
{
    // A search address with "%s" where the words go, from the Internet settings; empty: none.
    QString searchTemplate;
    // The folder that "~" stands for.
    QString homePath;
    // Where relative paths of existing files are looked up (the command line); empty: never.
    QString workingDirectory;
};

struct Interpretation
{
    enum class Kind { Empty, Address, NotAnAddress };
    Kind kind = Kind::Empty;
    QUrl url; // for Address: what to load
};

Interpretation Interpret(const QString &text, const Options &options);

// A small HTML page in Simplified Chinese saying that the text is not an address and how to
// type one, with the text shown escaped; its title is "无法打开此地址".
QString NotAnAddressPage(const QString &text);

} // namespace AddressInterpreter
