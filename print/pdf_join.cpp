// qpdf's own smart pointers are std::shared_ptr here, without its transition warnings.
#define POINTERHOLDER_TRANSITION 4
#include "print/pdf_join.hpp"

#include "base/file_io.hpp"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace ledvora::print {

namespace {

// The joined file's bytes, out through stdio; the first failed write fails with its cause.
class FileOut : public Pipeline {
public:
    FileOut(std::FILE* out, const std::filesystem::path& target) : Pipeline("book", nullptr), out_(out), target_(target) {}

    void write(unsigned char const* data, size_t length) override
    {
        if (std::fwrite(data, 1, length, out_) != length) {
            throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), path_to_utf8(target_));
        }
    }
    void finish() override
    {
        if (std::fflush(out_) != 0) {
            throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), path_to_utf8(target_));
        }
    }

private:
    std::FILE* out_;
    const std::filesystem::path& target_;
};

}  // namespace

void join_parts(DrawnParts& parts, std::FILE* out, const std::filesystem::path& target)
{
    std::vector<std::unique_ptr<QPDF>> sources;
    std::vector<std::vector<QPDFPageObjectHelper>> pages;
    try {
        for (std::size_t p = 0; p < parts.files.size(); ++p) {
            auto source = std::make_unique<QPDF>();
            source->setSuppressWarnings(true);
            const std::string name = "part " + std::to_string(p + 1);
            source->processFile(name.c_str(), parts.files[p].get(), false);
            pages.push_back(QPDFPageDocumentHelper(*source).getAllPages());
            sources.push_back(std::move(source));
        }
        QPDF book;
        book.setSuppressWarnings(true);
        book.emptyPDF();
        QPDFPageDocumentHelper book_pages(book);
        for (const PagePlace& place : parts.pages) book_pages.addPage(pages.at(place.part).at(place.index), false);
        QPDFObjectHandle info = sources.front()->getTrailer().getKey("/Info");
        if (info.isDictionary()) book.getTrailer().replaceKey("/Info", book.copyForeignObject(info));

        FileOut file(out, target);
        QPDFWriter writer(book);
        writer.setOutputPipeline(&file);
        // The parts' streams as cairo made and compressed them, copied byte for byte.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.setMinimumPDFVersion(sources.front()->getPDFVersion());
        writer.write();
    } catch (const std::system_error&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const QPDFExc& failure) {
        // The parts are this program's own files; qpdf refusing one is a fault of the book.
        throw std::runtime_error("делови PDF фајла не могу да се споје (qpdf " +
                                 std::to_string(static_cast<int>(failure.getErrorCode())) + ")");
    } catch (const std::exception&) {
        throw std::runtime_error("делови PDF фајла не могу да се споје (qpdf)");
    }
}

}  // namespace ledvora::print
