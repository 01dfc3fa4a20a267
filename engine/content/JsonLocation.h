#pragma once
// Where a value sits in a JSON text, for messages that name a line and a column. The parsed tree keeps no
// positions, so the text is scanned again, only when there is a message to write.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct TextPosition {
  int line = 1;    // from 1
  int column = 1;  // from 1, in bytes
};

/// The position of byte `offset` of `text`.
TextPosition positionAt(std::string_view text, std::size_t offset);

/// The start of the value at JSON pointer `pointer` ("/objects/2/components/0/peer"; "" is the whole
/// text), or of the key itself when `key` is set and the value is a member of an object. nullopt when
/// the text holds no such value.
std::optional<TextPosition> locate(std::string_view text, std::string_view pointer, bool key = false);

/// The offset of the first bracket that opens nesting level `depth` + 1 (outside strings), if any.
std::optional<std::size_t> offsetDeeperThan(std::string_view text, int depth);

/// "/a/b" + "c" → "/a/b/c", escaped as JSON pointers want ("~0" for ~, "~1" for /).
std::string pointerChild(const std::string& pointer, std::string_view token);
std::string pointerChild(const std::string& pointer, std::size_t index);

}  // namespace engine
