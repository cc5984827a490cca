#include <algorithm>
#include <memory>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/json/Json.h"

namespace pulselane {
namespace {

/// Hands the text to the parser and shares its read position, which the parser itself tells only for syntax errors.
struct Cursor {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char& operator*() const { return **Position; }
  Cursor& operator++() {
    ++*Position;
    return *this;
  }
  bool operator==(const Cursor& other) const { return *Position == *other.Position; }

  const char** Position;
};

/// Builds a value from the parser's events. The lower-case functions are the parser's interface.
class JsonReader {
 public:
  /// With `visit`, the root's entries go there, with their member names, instead of into the root.
  explicit JsonReader(std::string_view text, Json::MemberVisitor visit = {})
      : text_(text), position_(text.data()), visit_(std::move(visit)) {}

  Json Read(JsonComments comments) {
    const char* end = text_.data() + text_.size();
    nlohmann::json::sax_parse(Cursor{&position_}, Cursor{&end}, this, nlohmann::json::input_format_t::json, true,
                              comments == JsonComments::Allowed);
    // The parser takes a zero byte for the end of the text.
    if (position_ != end) Fail("unexpected zero byte");
    return std::move(root_);
  }

  bool null() { return Add({}); }
  bool boolean(bool flag) { return Add(flag); }
  bool number_float(double number, const std::string&) { return Add(number); }
  bool string(const std::string& text) { return Add(text); }
  bool binary(nlohmann::json::binary_t&) { Fail("unexpected binary data"); }

  bool number_integer(std::int64_t number) {
    return std::in_range<std::int32_t>(number) ? Add(static_cast<std::int32_t>(number)) : Add(number);
  }

  bool number_unsigned(std::uint64_t number) {
    return std::in_range<std::int64_t>(number) ? number_integer(static_cast<std::int64_t>(number))
                                               : Add(static_cast<double>(number));
  }

  bool start_object(std::size_t) {
    Open(Json::Object()).AsObject().reserve(expectedMembers_);
    return true;
  }

  bool key(const std::string& name) {
    if (IsVisiting()) {
      entryName_ = name;
    } else {
      member_ = &open_.back()->AsObject()[name];
    }
    return true;
  }

  bool end_object() {
    expectedMembers_ = std::min(open_.back()->AsObject().size(), kMaxExpectedMembers);
    return Close();
  }

  bool start_array(std::size_t) {
    Open(Json::Array());
    return true;
  }

  bool end_array() { return Close(); }

  bool parse_error(std::size_t, const std::string&, const std::exception& error) {
    // The parser's message starts with its own error number and position.
    const std::string_view message = error.what();
    const std::size_t colon = message.find(": ");
    Fail(colon == std::string_view::npos ? message : message.substr(colon + 2, kMaxReasonLength));
  }

 private:
  static constexpr std::size_t kMaxExpectedMembers = 16;
  static constexpr std::size_t kMaxReasonLength = 200;

  bool IsVisiting() const { return visit_ && open_.size() == 1; }

  Json& NextSlot() {
    if (open_.empty()) return root_;
    if (IsVisiting()) return entry_;
    return open_.back()->IsArray() ? open_.back()->AsArray().emplace_back() : *member_;
  }

  bool Add(Json value) {
    NextSlot() = std::move(value);
    return EndValue();
  }

  Json& Open(Json container) {
    if (std::ssize(open_) == Json::kMaxDepth) Fail(fmt::format("nested deeper than {} levels", Json::kMaxDepth));
    Json& slot = NextSlot();
    slot = std::move(container);
    open_.push_back(&slot);
    return slot;
  }

  bool Close() {
    open_.pop_back();
    return EndValue();
  }

  bool EndValue() {
    if (IsVisiting()) visit_(entryName_, entry_);
    return true;
  }

  [[noreturn]] void Fail(std::string_view reason) const {
    const std::string_view read = text_.substr(0, position_ - text_.data());
    const std::size_t lineStart = read.rfind('\n') + 1;
    throw FormatError(fmt::format("Invalid JSON at line {}, column {}: {}", std::ranges::count(read, '\n') + 1,
                                  read.size() - lineStart, reason));
  }

  std::string_view text_;
  const char* position_;
  Json::MemberVisitor visit_;
  Json root_;
  Json entry_;
  std::string entryName_;    ///< Empty in an array.
  std::vector<Json*> open_;  ///< Only the innermost container grows, so these stay valid.
  Json* member_ = nullptr;
  std::size_t expectedMembers_ = 0;  ///< The rows of a table are alike, so one row sizes the next.
};

}  // namespace

Json Json::Parse(std::string_view text, JsonComments comments) { return JsonReader(text).Read(comments); }

void Json::ParseEach(std::string_view text, const std::function<void(const Json&)>& visit) {
  ParseEachMember(text, [&](std::string_view, const Json& entry) { visit(entry); });
}

void Json::ParseEachMember(std::string_view text, const MemberVisitor& visit) {
  const Json root = JsonReader(text, visit).Read(JsonComments::Refused);
  if (!root.IsArray() && !root.IsObject()) throw FormatError("The JSON is neither an array nor an object.");
}

}  // namespace pulselane
