#include "platform/printing/PdfLayers.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace PdfLayers {

namespace {

std::unique_ptr<QPDF> Read(const char *Name, const QByteArray &Pdf)
{
    auto document = std::make_unique<QPDF>();
    document->setSuppressWarnings(true);
    // qpdf keeps reading from this buffer, which outlives the document in every caller.
    document->processMemoryFile(Name, Pdf.constData(), static_cast<size_t>(Pdf.size()));
    return document;
}

// Draws Under first on Page, in a saved graphics state of its own so that nothing it leaves set
// changes how the page is drawn.
void Place(QPDF &Document, QPDFPageObjectHelper &Page, QPDFPageObjectHelper &Under)
{
    QPDFObjectHandle form = Document.copyForeignObject(Under.getFormXObjectForPage());
    QPDFObjectHandle resources = Page.getAttribute("/Resources", true);
    // A form list of its own: one that pages share would give every page every sheet.
    resources.replaceKey("/XObject",
                         resources.hasKey("/XObject") ? resources.getKey("/XObject").shallowCopy()
                                                      : QPDFObjectHandle::newDictionary());
    int suffix = 0;
    const std::string name = resources.getUniqueResourceName("/Fx", suffix);
    resources.getKey("/XObject").replaceKey(name, form);
    const std::string placed =
        Page.placeFormXObject(form, name, Page.getTrimBox().getArrayAsRectangle());
    Page.addPageContents(QPDFObjectHandle::newStream(&Document, "q\n" + placed + "\nQ\n"), true);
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

// Only these pages go out. Taken out of the page tree, a page would still be written for what
// else points at it, such as the engine's list of link targets, text and pictures included.
QByteArray WrittenAlone(const std::vector<QPDFPageObjectHelper> &Pages)
{
    QPDF alone;
    alone.emptyPDF();
    QPDFPageDocumentHelper pages(alone);
    for (const QPDFPageObjectHelper &page : Pages)
        pages.addPage(page, false);
    return Written(alone);
}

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

QByteArray Compose(const QByteArray &Body, const QByteArray &Below, const QList<int> &Pages)
{
    return Translated([&] {
        const std::unique_ptr<QPDF> body = Read("printed page", Body);
        const std::unique_ptr<QPDF> below = Read("header and footer", Below);
        QPDFPageDocumentHelper bodyPages(*body);
        std::vector<QPDFPageObjectHelper> all = bodyPages.getAllPages();
        std::vector<QPDFPageObjectHelper> under = QPDFPageDocumentHelper(*below).getAllPages();
        if (under.size() != all.size())
            throw Failure("the lower document has another number of pages");
        std::vector<QPDFPageObjectHelper> kept;
        for (const int number : Pages) {
            if (number < 1 || number > static_cast<int>(all.size()))
                throw Failure("a page that is not there");
            const auto at = static_cast<size_t>(number - 1);
            Place(*body, all.at(at), under.at(at));
            kept.push_back(all.at(at));
        }
        return kept.size() == all.size() ? Written(*body) : WrittenAlone(kept);
    });
}

} // namespace PdfLayers
