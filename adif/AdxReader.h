#pragma once

#include "adif/AdifRecord.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

struct XML_ParserStruct;

// Reads an ADX log, ADIF written as XML:
//   <ADX><HEADER>fields</HEADER><RECORDS><RECORD><CALL>W1AW</CALL>...</RECORD>...</RECORDS></ADX>
// with expat, a block of the bytes at a time, only as far as the record asked for. The HEADER
// is a record with IsHeader; each RECORD (inside RECORDS, or right inside ADX) is a record.
// Element names match in any case; a field's element holds its value, and elements the program
// does not keep (APP, USERDEF, other fields, unknown elements) are left out. A field that comes
// again in one record keeps its first value, as in ADI.
// Expat reads UTF-8, UTF-16, ISO-8859-1 and US-ASCII, and a declared Windows-1252 is read too.
// Nothing outside the bytes is ever loaded: external entities and DTDs are not followed.
class AdxReader {
public:
    // `bytes` must outlive the reader; `fileName` names the file in error messages.
    AdxReader(std::string_view bytes, std::string fileName);
    ~AdxReader();
    AdxReader(const AdxReader&) = delete;
    AdxReader& operator=(const AdxReader&) = delete;

    // The next header or record; false at the end, with the record cleared. Its values are the
    // reader's own and stay valid until the next call. A document that is not well-formed, or
    // whose root is not ADX, throws std::runtime_error("<file>: line <n>: <problem>") once
    // every complete record before the fault has been delivered, and again at every later call.
    bool Next(AdifRecord& record);
    // Bytes read up to the end of the last record delivered; all of them at the end.
    std::size_t Offset() const { return consumed; }

    // Whether `bytes` begin an XML document whose root element is ADX, read no further than the
    // root's start tag.
    static bool HasAdxRoot(std::string_view bytes);

private:
    enum class Progress { Going, Ended, Failed };
    enum class Root { Unseen, Adx };

    struct Callbacks;
    friend struct Callbacks;

    // One turn of the parse: resumes it after a record, or feeds it the next block.
    Progress Step();
    void Start(std::string_view name);
    void End();
    void Text(std::string_view text);
    void BeginRecord(bool header);
    // Stops the parse for a fault expat cannot see.
    void Abort(const char* problem);
    std::string Message() const;

    std::string_view bytes;
    std::string fileName;
    XML_ParserStruct* parser;

    std::size_t start = 0;          // of the document in the bytes
    unsigned long skippedLines = 0; // before the start
    std::size_t fed = 0;
    std::size_t block;
    bool finalFed = false;
    bool suspended = false;
    bool heard = false; // whether expat reported anything since the last block was fed
    std::size_t consumed = 0;

    Root root = Root::Unseen;
    std::size_t depth = 0;       // of the element being read; the root's is 1
    std::size_t recordDepth = 0; // of the HEADER or RECORD being read, 0 outside one
    bool inRecords = false;      // the element at depth 2 is RECORDS
    int field = -1;              // the AdifField whose text is being gathered
    AdifRecord* filling = nullptr;
    bool delivered = false;
    std::array<std::string, kAdifFieldCount> texts;

    std::string problem; // empty while the document reads well
    unsigned long problemLine = 0;
};
