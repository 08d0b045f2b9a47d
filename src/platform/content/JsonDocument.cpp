/*
 * Turns JSON text into a DOM plus a record of keys given twice in one object, which a plain parse
 * would silently lose. A file is read whole and then parsed through SAX events, and a builder puts
 * each value straight into the caller's document. Repeats are filed under the address of the
 * object that holds them, so lookups work only with objects inside that same document. A failed
 * parse leaves a null root and one message with line and column.
 */
#include "platform/content/JsonDocument.h"

#include <fstream>

namespace platform {

using json = nlohmann::json;

const std::vector<std::string>& JsonDocument::repeatedKeysOf(const json& object) const {
    static const std::vector<std::string> none;
    // The type test must come before get_ref, which throws when the value is not an object.
    if (repeatedKeys.empty() || !object.is_object())
        return none;
    auto it = repeatedKeys.find(&object.get_ref<const json::object_t&>());
    return it == repeatedKeys.end() ? none : it->second;
}

namespace {

// Builds the DOM as nlohmann's own parser does, and notes keys given twice.
class DomBuilder {
public:
    explicit DomBuilder(JsonDocument& doc) : doc_(doc) {}

    bool null() { return value(nullptr); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(json::number_integer_t v) { return value(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value(v); }
    bool number_float(json::number_float_t v, const json::string_t&) { return value(v); }
    bool string(json::string_t& v) { return value(std::move(v)); }
    bool binary(json::binary_t& v) { return value(json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        // The container is placed empty and filled through the returned pointer, so its address is
        // already final when a repeated key is recorded under it.
        stack_.push_back(place(json::object()));
        return true;
    }
    bool key(json::string_t& k) {
        // Held until the value arrives. A nested object may overwrite it, because the outer member
        // has been created by then.
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        stack_.push_back(place(json::array()));
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        errorPosition = position;
        errorText = ex.what();
        return false;
    }

    std::size_t errorPosition = 0; // characters read when the parser gave up (from 1)
    std::string errorText;         // nlohmann's message

private:
    bool value(json v) {
        place(std::move(v));
        return true;
    }
    // Puts v where the parser is (root, array element or object member); returns where it went.
    // Containers on the stack never move: their parent gets no new member until they are closed.
    json* place(json v) {
        if (stack_.empty()) {
            doc_.root = std::move(v);
            return &doc_.root;
        }
        json& top = *stack_.back();
        if (top.is_array()) {
            auto& a = top.get_ref<json::array_t&>();
            a.push_back(std::move(v));
            return &a.back();
        }
        auto& o = top.get_ref<json::object_t&>();
        auto [it, inserted] = o.try_emplace(key_);
        // The last value wins, and each extra occurrence is noted: {"a":1,"a":2,"a":3} keeps 3 and
        // lists "a" twice.
        if (!inserted)
            doc_.repeatedKeys[&o].push_back(key_);
        it->second = std::move(v);
        return &it->second;
    }

    JsonDocument& doc_;
    std::vector<json*> stack_; // open containers, innermost last
    std::string key_;          // key of the next object member
};

} // namespace

void lineAndColumn(std::string_view text, std::size_t offset, std::size_t& line, std::size_t& column) {
    offset = std::min(offset, text.size());
    line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n')
            ++line, lineStart = i + 1;
    column = offset - lineStart + 1;
}

bool parseJson(std::string_view text, JsonDocument& out, std::string& error) {
    DomBuilder builder(out);
    // The last two flags reject text after the top-level value and comments.
    if (json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false))
        return true;
    // The parser counts characters read; the last one read is where it stopped.
    std::size_t line = 0, column = 0;
    lineAndColumn(text, builder.errorPosition > 0 ? builder.errorPosition - 1 : 0, line, column);
    // Its message starts with its own tag and position; keep the reason only.
    std::string reason = builder.errorText;
    // If either marker is not found, the whole message is kept.
    if (auto p = reason.find("column "); p != std::string::npos)
        if (auto colon = reason.find(": ", p); colon != std::string::npos)
            reason = reason.substr(colon + 2);
    error = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
            reason;
    out.root = nullptr;
    // The keys are addresses inside the discarded tree, so they must go with it.
    out.repeatedKeys.clear();
    return false;
}

std::shared_ptr<JsonDocument> readJsonFile(const std::filesystem::path& contentDir,
                                           const std::string& relativePath, std::vector<LoadError>& errors,
                                           bool& missing) {
    missing = false;
    const std::filesystem::path path = contentDir / relativePath;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // A missing file adds no error; the flag lets the caller tell it from a failed read or
        // parse, which also return null.
        missing = true;
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        text.resize(static_cast<std::size_t>(std::filesystem::file_size(path, ec)));
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // A failed open and a read that ends short both leave the stream false, so partial text never
    // reaches the parser.
    if (!in || ec) {
        errors.push_back({relativePath, "", "", "cannot read the file"});
        return nullptr;
    }
    auto doc = std::make_shared<JsonDocument>();
    doc->file = relativePath;
    std::string error;
    if (!parseJson(text, *doc, error)) {
        errors.push_back({relativePath, "", "", error});
        return nullptr;
    }
    return doc;
}

} // namespace platform
