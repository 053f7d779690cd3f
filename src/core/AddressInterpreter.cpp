/*
 * Turns text typed in the address box into an address to open, or into none. Interpret tries in
 * order: a known scheme parsed as written, a refused javascript scheme, a local path, a host with
 * an optional port and path taken as http, and last a search through the template; the first that
 * gives a URL wins. Each helper returns an empty optional for no, which Result turns into
 * NotAnAddress. NotAnAddressPage builds the page shown when nothing fits.
 */
#include "core/AddressInterpreter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace AddressInterpreter {

namespace {

using Kind = Interpretation::Kind;

bool IsOneOf(const QString &scheme, std::initializer_list<QLatin1String> schemes)
{
    return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

bool IsNetworkScheme(const QString &scheme)
{
    return IsOneOf(scheme, {QLatin1String("http"), QLatin1String("https"), QLatin1String("ftp")});
}

// The lower-case scheme of "scheme:rest", or empty when the text does not start with one.
QString SchemeOf(const QString &text)
{
    // Text such as "localhost:8080" or "C:" matches too, so callers compare the result with the
    // schemes they know.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    return scheme.match(text).captured(1).toLower();
}

bool IsPort(const QString &text)
{
    // The five-digit limit comes first so toInt cannot overflow; 0 and 70000 are then refused.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return false;
    const int port = text.toInt();
    return port >= 1 && port <= 65535;
}

bool IsIPv4(const QString &host)
{
    static const QRegularExpression ipv4(
        QStringLiteral("^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}"
                       "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$"));
    return ipv4.match(host).hasMatch();
}

// QUrl checks the literal itself; this only keeps other bracketed text out.
bool IsBracketedIPv6(const QString &host)
{
    static const QRegularExpression ipv6(QStringLiteral("^\\[[0-9A-Fa-f:.]+\\]$"));
    return ipv6.match(host).hasMatch();
}

bool IsLabelCharacter(char32_t c)
{
    // ASCII allows letters, digits and hyphen, not underscore; beyond ASCII, any letter, number or
    // combining mark.
    if (c < 0x80)
        return c == U'-' || QChar::isLetterOrNumber(c);
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// A top-level label that could be real: two or more letters of any script (with their
// combining marks), or punycode; never digits.
bool IsTopLevelLabel(const QString &label)
{
    // A bare "xn--" is refused; "com" passes, while "c" and "1" do not.
    if (label.startsWith(QLatin1String("xn--"), Qt::CaseInsensitive))
        return label.size() > 4;
    const QList<uint> characters = label.toUcs4();
    return characters.size() >= 2 && std::all_of(characters.begin(), characters.end(), [](uint c) {
               return QChar::isLetter(c) || (c >= 0x80 && QChar::isMark(c));
           });
}

bool IsDomainName(const QString &host)
{
    const QStringList labels = host.split(QLatin1Char('.'));
    if (labels.size() < 2 || !IsTopLevelLabel(labels.last()))
        return false;
    for (const QString &label : labels) {
        const QList<uint> characters = label.toUcs4();
        // An empty label, as in "a..com", refuses the host.
        if (characters.isEmpty()
            || !std::all_of(characters.begin(), characters.end(), IsLabelCharacter))
            return false;
    }
    // An empty result means Qt cannot convert the name to its ASCII form.
    return !QUrl::toAce(host).isEmpty();
}

bool IsHost(const QString &host)
{
    // localhost has no dot, so it is checked by name before IsDomainName.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || IsIPv4(host)
        || IsBracketedIPv6(host) || IsDomainName(host);
}

QUrl WithRootPath(QUrl url)
{
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

// "host[:port][/path][?query][#fragment]" as an http address.
std::optional<QUrl> SchemelessNetworkUrl(const QString &typed)
{
    static const QRegularExpression authorityEnd(QStringLiteral("[/?#]"));
    // With no /, ? or #, indexOf gives -1 and left keeps the whole text.
    const QString authority = typed.left(typed.indexOf(authorityEnd));
    // Traced: "localhost:8080/a" gives authority "localhost:8080", host "localhost" and port
    // ":8080"; "example.com" has no colon, so hostEnd is -1 and the whole authority is the host.
    const qsizetype hostEnd = authority.startsWith(QLatin1Char('['))
        ? authority.indexOf(QLatin1Char(']')) + 1
        : authority.lastIndexOf(QLatin1Char(':'));
    const QString host = hostEnd <= 0 ? authority : authority.left(hostEnd);
    const QString port = authority.mid(host.size());
    // What follows the host must be empty or a colon and a valid port: "example.com:abc" is
    // refused.
    if (!IsHost(host)
        || (!port.isEmpty() && !(port.startsWith(QLatin1Char(':')) && IsPort(port.mid(1)))))
        return std::nullopt;
    const QUrl url(QStringLiteral("http://") + typed, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return WithRootPath(url);
}

bool HasRequiredParts(const QUrl &url)
{
    const QString scheme = url.scheme();
    // A network address needs a host, file needs an absolute path, data needs the comma after its
    // header, and other schemes need a path, such as "blank" in about:blank.
    if (IsNetworkScheme(scheme))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("file"))
        return url.path().startsWith(QLatin1Char('/'));
    if (scheme == QLatin1String("data"))
        return url.path().contains(QLatin1Char(','));
    return !url.path().isEmpty();
}

std::optional<QUrl> ViewSourceUrl(const QString &inner, Options options)
{
    // With no search template, text after view-source: that is not an address is not turned into a
    // search.
    options.searchTemplate.clear();
    const Interpretation source = Interpret(inner, options);
    // view-source:about:blank and a nested view-source are refused, because only http, https and
    // file sources pass.
    if (source.kind != Kind::Address
        || !IsOneOf(source.url.scheme(),
                    {QLatin1String("http"), QLatin1String("https"), QLatin1String("file")}))
        return std::nullopt;
    return QUrl(QStringLiteral("view-source:") + source.url.toString(QUrl::FullyEncoded));
}

// The address typed with a scheme the browser opens; empty when the text does not parse.
std::optional<QUrl> ExplicitUrl(const QString &scheme, const QString &typed, const Options &options)
{
    if (scheme == QLatin1String("view-source"))
        return ViewSourceUrl(typed.mid(scheme.size() + 1), options);
    const QUrl url(typed, QUrl::TolerantMode);
    if (!url.isValid() || !HasRequiredParts(url))
        return std::nullopt;
    return IsNetworkScheme(scheme) ? WithRootPath(url) : url;
}

std::optional<QUrl> LocalFileUrl(const QString &typed, const Options &options)
{
    // Cleaned first: "/tmp/../etc" opens /etc.
    if (typed.startsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(QDir::cleanPath(typed));
    const bool inHome = typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/"));
    // "~user" is not expanded and falls through to the working directory.
    if (inHome && !options.homePath.isEmpty())
        return QUrl::fromLocalFile(QDir::cleanPath(options.homePath + typed.mid(1)));
    if (options.workingDirectory.isEmpty())
        return std::nullopt;
    // A relative name counts as a file only if it exists there, so "example.com" is a file only
    // when such a file exists.
    const QFileInfo file(QDir(options.workingDirectory), typed);
    if (!file.exists())
        return std::nullopt;
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

std::optional<QUrl> SearchUrl(const QString &typed, const QString &searchTemplate)
{
    const QLatin1String placeholder("%s");
    if (!searchTemplate.contains(placeholder))
        return std::nullopt;
    QString address = searchTemplate;
    // The typed text is percent-encoded and replaces every %s; a template without %s gives no
    // search.
    address.replace(placeholder, QString::fromLatin1(QUrl::toPercentEncoding(typed)));
    const QUrl url(address, QUrl::TolerantMode);
    // A template that does not give an absolute address gives no search.
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

Interpretation Result(const std::optional<QUrl> &url)
{
    return url ? Interpretation{Kind::Address, *url} : Interpretation{Kind::NotAnAddress, {}};
}

} // namespace

Interpretation Interpret(const QString &text, const Options &options)
{
    const QString typed = text.trimmed();
    // Blank or whitespace-only text gives a default Interpretation.
    if (typed.isEmpty())
        return {};
    const QString scheme = SchemeOf(typed);
    if (IsNetworkScheme(scheme)
        || IsOneOf(scheme,
                   {QLatin1String("file"), QLatin1String("about"), QLatin1String("data"),
                    QLatin1String("view-source"), QLatin1String("mailto")}))
        return Result(ExplicitUrl(scheme, typed, options));
    // Anything after javascript: is neither opened nor searched.
    if (scheme == QLatin1String("javascript"))
        return Result(std::nullopt);
    // Local files are tried before hosts, so an existing file named like a host wins.
    if (auto url = LocalFileUrl(typed, options))
        return Result(url);
    if (auto url = SchemelessNetworkUrl(typed))
        return Result(url);
    return Result(SearchUrl(typed, options.searchTemplate));
}

QString NotAnAddressPage(const QString &text)
{
    // The text is HTML-escaped first, so any markup in it shows as text.
    return QStringLiteral("<!DOCTYPE html>\n"
                          "<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                          "<title>无法打开此地址</title></head>\n"
                          "<body><h1>无法打开此地址</h1>\n"
                          "<p>“%1”不是网址，也不是本机上的文件。</p>\n"
                          "<p>请输入完整的网址，例如 <code>www.example.com</code> 或 "
                          "<code>http://127.0.0.1:8080/</code>；打开本机上的文件时，请输入以 "
                          "<code>/</code> 或 <code>~/</code> 开头的路径。</p>\n"
                          "</body></html>\n")
        .arg(text.toHtmlEscaped());
}

} // namespace AddressInterpreter
