// The text side of object JSON: parsing a document (without recursion, or with bounded recursion),
// the nesting limit, the upgrade of old documents whose child and channel lists were bare arrays,
// and number writing.
// Reflection is not involved here; ObjectJson builds on these.
#pragma once

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <string>

// Deeper documents are refused: reading, upgrading and writing recurse once per level.
constexpr int kMaxJsonDepth = 512;

// Parses exactly one standard JSON value with only white space after it, on the heap rather than
// the call stack, so any nesting parses. On failure `error` names the problem and its line and column.
bool ParseJsonDocument(const std::string& text, rapidjson::Document& document, std::string& error);

// What ParseJsonDocumentWithin found.
enum class JsonParseResult
{
    Parsed,
    Failed,
    TooDeep
};

// ParseJsonDocument followed by JsonDepthExceeds(document, limit), with the same answers, for texts
// that are read whole: the ordinary recursive parser does the work and stops a document as soon as
// it nests deeper than `limit`. Only a text it stops or refuses is parsed again the heap way, so
// errors and their positions are exactly ParseJsonDocument's (a broken text is Failed at any depth).
JsonParseResult ParseJsonDocumentWithin(const std::string& text, int limit, rapidjson::Document& document,
                                        std::string& error);

// True when some value inside `value` lies more than `limit` levels deep (the root is level 1).
// Walks with its own stack, so it is safe on any document the parser accepts.
bool JsonDepthExceeds(const rapidjson::Value& value, int limit);

// Rewrites the first member of each object that is a legacy array ("Childs", "Layers", "Channels",
// "Keys") into its container object, and upgrades that array's elements in turn. Only members that
// are upgraded are looked into. Expects a document within kMaxJsonDepth.
void UpgradeLegacyArrays(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator);

// The writer of object JSON: pretty, four spaces per level, at most five decimals per float.
class ZJsonWriter : public rapidjson::PrettyWriter<rapidjson::StringBuffer>
{
public:
    explicit ZJsonWriter(rapidjson::StringBuffer& buffer);

    // A float as a double with at most five decimals, always with a point ("1.0"). The formatter
    // takes finite values only: a NaN or an infinity is written 0.0, with an error line.
    void WriteFloat(float value);
    // The text up to its first NUL byte, escaped.
    void WriteString(const std::string& text);
};
