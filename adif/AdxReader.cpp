#include "adif/AdxReader.h"

#include "adif/AdifTag.h"
#include "text/TextDecoding.h"
#include "text/Utf8.h"

// Debian's expat is built with DTD support; the header shows its limits on entities only so.
#define XML_DTD
#include <expat.h>

#include <algorithm>
#include <climits>
#include <new>
#include <stdexcept>
#include <utility>

using adif_tag::NameIs;

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
// Expat 2.5 parses a token that spans blocks again from its start at every block; a block that
// doubles while nothing is reported keeps a huge token (hostile or not) from costing the square
// of its length.
constexpr std::size_t kLargestBlock = INT_MAX / 2 + 1;

// Expat asks for encodings it does not know; Windows-1252 is common in Windows loggers' files.
int Windows1252(void*, const XML_Char* name, XML_Encoding* info) {
    if (!NameIs(name, "WINDOWS-1252") && !NameIs(name, "CP1252"))
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        std::string utf8;
        AppendWindows1252(utf8, std::string_view(&c, 1));
        info->map[byte] = static_cast<int>(ReadUtf8Sequence(utf8).CodePoint);
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

// The lines that `text` ends, counted as expat counts them: LF, CR LF and CR.
unsigned long LineEnds(std::string_view text) {
    unsigned long lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        lines +=
            text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    return lines;
}

} // namespace

struct AdxReader::Callbacks {
    static void Start(void* reader, const XML_Char* name, const XML_Char**) {
        static_cast<AdxReader*>(reader)->Start(name);
    }
    static void End(void* reader, const XML_Char*) { static_cast<AdxReader*>(reader)->End(); }
    static void Text(void* reader, const XML_Char* text, int length) {
        static_cast<AdxReader*>(reader)->Text(
            std::string_view(text, static_cast<std::size_t>(length)));
    }
};

AdxReader::AdxReader(std::string_view logBytes, std::string name)
    : bytes(logBytes), fileName(std::move(name)), parser(XML_ParserCreate(nullptr)),
      block(kBlockSize) {
    if (!parser)
        throw std::bad_alloc();
    // A declaration must be the document's first bytes, yet some files have blanks before it.
    // They are left out, with a UTF-8 byte-order mark before them, and still counted in the
    // lines that messages name.
    const std::size_t bom = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    std::size_t text = bom;
    while (text < bytes.size() && IsBlank(bytes[text]))
        ++text;
    if (text > bom) {
        start = fed = text;
        skippedLines = LineEnds(bytes.substr(0, text));
    }
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, Callbacks::Start, Callbacks::End);
    XML_SetCharacterDataHandler(parser, Callbacks::Text);
    XML_SetUnknownEncodingHandler(parser, Windows1252, nullptr);
    // Expat's default, said here because it matters: with no external entity handler either, a
    // hostile file cannot make the program read another file or the network.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // Entities may make the text a little longer than the file, not the hundred times expat
    // allows by default: a small hostile log must not fill the memory with one contact table.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 2.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 1u << 20);
}

AdxReader::~AdxReader() {
    XML_ParserFree(parser);
}

bool AdxReader::Next(AdifRecord& record) {
    record.Clear();
    filling = &record;
    delivered = false;
    while (!delivered) {
        switch (Step()) {
        case Progress::Going:
            break;
        case Progress::Ended:
            record.Clear();
            consumed = bytes.size();
            return false;
        case Progress::Failed:
            throw std::runtime_error(Message());
        }
    }
    return true;
}

bool AdxReader::HasAdxRoot(std::string_view bytes) {
    AdxReader reader(bytes, std::string());
    while (reader.root == Root::Unseen && reader.Step() == Progress::Going) {
    }
    return reader.root == Root::Adx;
}

AdxReader::Progress AdxReader::Step() {
    if (!problem.empty())
        return Progress::Failed;
    XML_Status status;
    if (suspended) {
        suspended = false;
        status = XML_ResumeParser(parser);
    } else if (!finalFed) {
        const std::size_t size = std::min(block, bytes.size() - fed);
        finalFed = fed + size == bytes.size();
        heard = false;
        status = XML_Parse(parser, bytes.data() + fed, static_cast<int>(size), finalFed);
        fed += size;
        block = heard ? kBlockSize : std::min(block * 2, kLargestBlock);
    } else {
        return Progress::Ended;
    }
    if (status == XML_STATUS_SUSPENDED)
        suspended = true;
    if (status != XML_STATUS_ERROR)
        return Progress::Going;
    if (problem.empty()) {
        problemLine = skippedLines + XML_GetCurrentLineNumber(parser);
        switch (const XML_Error error = XML_GetErrorCode(parser)) {
        // Only the end of the bytes leaves a token, a character or the document unfinished.
        case XML_ERROR_NO_ELEMENTS:
        case XML_ERROR_UNCLOSED_TOKEN:
        case XML_ERROR_PARTIAL_CHAR:
        case XML_ERROR_UNCLOSED_CDATA_SECTION:
            problem =
                recordDepth != 0 ? "the file ends inside a record" : "the file ends before </ADX>";
            break;
        default:
            problem = XML_ErrorString(error);
        }
    }
    return Progress::Failed;
}

void AdxReader::Start(std::string_view name) {
    heard = true;
    ++depth;
    if (depth == 1) {
        if (!NameIs(name, "ADX")) {
            Abort("the root element is not ADX");
            return;
        }
        root = Root::Adx;
        // HasAdxRoot needs to read no further; Next goes on at once.
        XML_StopParser(parser, XML_TRUE);
    } else if (recordDepth != 0) {
        if (depth != recordDepth + 1)
            return;
        for (std::size_t f = 0; f < kAdifFieldCount; ++f) {
            if (NameIs(name, kAdifFieldNames[f])) {
                if (!filling->Has(static_cast<AdifField>(f))) {
                    field = static_cast<int>(f);
                    texts[f].clear();
                }
                return;
            }
        }
    } else if (depth == 2 && NameIs(name, "HEADER")) {
        BeginRecord(true);
    } else if (depth == 2 && NameIs(name, "RECORDS")) {
        inRecords = true;
    } else if ((depth == 2 || (depth == 3 && inRecords)) && NameIs(name, "RECORD")) {
        BeginRecord(false);
    }
}

void AdxReader::BeginRecord(bool header) {
    filling->Clear();
    filling->IsHeader = header;
    recordDepth = depth;
}

void AdxReader::End() {
    heard = true;
    if (field >= 0 && depth == recordDepth + 1) {
        filling->Set(static_cast<AdifField>(field), texts[static_cast<std::size_t>(field)]);
        field = -1;
    } else if (recordDepth != 0 && depth == recordDepth) {
        recordDepth = 0;
        delivered = true;
        consumed = start + static_cast<std::size_t>(XML_GetCurrentByteIndex(parser) +
                                                    XML_GetCurrentByteCount(parser));
        XML_StopParser(parser, XML_TRUE);
    } else if (depth == 2) {
        inRecords = false;
    }
    --depth;
}

void AdxReader::Text(std::string_view text) {
    heard = true;
    if (field >= 0 && depth == recordDepth + 1)
        texts[static_cast<std::size_t>(field)].append(text);
}

void AdxReader::Abort(const char* what) {
    problem = what;
    problemLine = skippedLines + XML_GetCurrentLineNumber(parser);
    XML_StopParser(parser, XML_FALSE);
}

std::string AdxReader::Message() const {
    return fileName + ": line " + std::to_string(problemLine) + ": " + problem;
}
