/*
 * Lays each page of an overlay PDF on top of a chosen page of a body PDF and keeps only the chosen
 * pages, using qpdf. Compose reads both documents from memory and checks that the overlay has one
 * page for each entry of Pages. It then calls Place for each pair in order, removes the body pages
 * that were not chosen, and writes the body out again. Any qpdf error leaves as
 * PdfOverlay::Failure through Translated.
 */
#include "platform/printing/PdfOverlay.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <set>

namespace PdfOverlay {

namespace {

std::unique_ptr<QPDF> Read(const char *Name, const QByteArray &Pdf)
{
    auto document = std::make_unique<QPDF>();
    document->setSuppressWarnings(true);
    // qpdf keeps reading from this buffer, which outlives the document in every caller.
    document->processMemoryFile(Name, Pdf.constData(), static_cast<size_t>(Pdf.size()));
    return document;
}

// Places Over on top of Page: the page's own drawing is closed in a saved graphics state so
// that nothing it leaves set changes how the overlay is drawn.
void Place(QPDF &Document, QPDFPageObjectHelper &Page, QPDFPageObjectHelper &Over)
{
    QPDFObjectHandle form = Document.copyForeignObject(Over.getFormXObjectForPage());
    QPDFObjectHandle resources = Page.getAttribute("/Resources", true);
    // A page without forms of its own gets an empty form dictionary, so the name below has
    // somewhere to go.
    if (!resources.hasKey("/XObject"))
        resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
    int suffix = 0;
    // A name not yet used among the page's resources, so no form already there is replaced.
    const std::string name = resources.getUniqueResourceName("/Fx", suffix);
    resources.getKey("/XObject").replaceKey(name, form);
    const std::string placed =
        Page.placeFormXObject(form, name, Page.getTrimBox().getArrayAsRectangle());
    // The opening q goes before the page's own content and the closing Q goes after it, followed
    // by the overlay, so the overlay starts from the default graphics state.
    Page.addPageContents(QPDFObjectHandle::newStream(&Document, "q\n"), true);
    Page.addPageContents(QPDFObjectHandle::newStream(&Document, "\nQ\nq\n" + placed + "\nQ\n"),
                         false);
}

QByteArray Written(QPDF &Document)
{
    QPDFWriter writer(Document);
    writer.setOutputMemory();
    // Objects packed into compressed streams: the engine writes each one apart.
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()),
                      static_cast<qsizetype>(buffer->getSize()));
}

// Turns any standard exception into Failure, so callers catch a single type.
template<typename Work> auto Translated(Work &&work)
{
    try {
        return work();
    } catch (const std::exception &Error) {
        throw Failure(Error.what());
    }
}

} // namespace

int PageCount(const QByteArray &Pdf)
{
    return Translated(
        [&] { return static_cast<int>(Read("printed page", Pdf)->getAllPages().size()); });
}

QByteArray Compose(const QByteArray &Body, const QByteArray &Overlay, const QList<int> &Pages)
{
    return Translated([&] {
        const std::unique_ptr<QPDF> body = Read("printed page", Body);
        const std::unique_ptr<QPDF> overlay = Read("header and footer", Overlay);
        QPDFPageDocumentHelper bodyPages(*body);
        std::vector<QPDFPageObjectHelper> all = bodyPages.getAllPages();
        std::vector<QPDFPageObjectHelper> over = QPDFPageDocumentHelper(*overlay).getAllPages();
        // One overlay page for each entry of Pages, in that order, not one for each body page.
        if (over.size() != static_cast<size_t>(Pages.size()))
            throw Failure("the overlay has another number of pages");
        std::set<int> kept;
        for (qsizetype at = 0; at < Pages.size(); ++at) {
            const int number = Pages.at(at);
            if (number < 1 || number > static_cast<int>(all.size()))
                throw Failure("a page that is not there");
            // With Pages {2, 4} on a five-page body, overlay page 1 goes onto body page 2 and
            // overlay page 2 onto body page 4. A number given twice gets two overlays but is kept
            // once.
            Place(*body, all.at(static_cast<size_t>(number - 1)), over.at(static_cast<size_t>(at)));
            kept.insert(number);
        }
        // Runs only after every overlay is placed; in that example, pages 1, 3 and 5 leave the
        // page tree here.
        for (size_t at = 0; at < all.size(); ++at) {
            if (!kept.contains(static_cast<int>(at + 1)))
                bodyPages.removePage(all.at(at));
        }
        return Written(*body);
    });
}

} // namespace PdfOverlay
