#pragma once

#include <optional>
#include <string>
#include <string_view>

// `text` with what CommonMark reads as no prose blanked (each byte a space,
// line ends kept, so offsets and lines stay): code, raw HTML, autolinks, link
// destinations, reference definitions and the marks of the syntax.
std::string BlankedMarkdown(std::string_view text);

// The same for top-level blocks cut from a document at a line that starts
// a block with nothing open; nothing when a block stays open at their end
// (a fence not closed, say), so that the text after them reads otherwise.
std::optional<std::string> BlankedMarkdownBlocks(std::string_view blocks);
