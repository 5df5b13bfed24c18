#pragma once
// UTF-8 output of UTF-16 texts for the files and listings the program writes for other
// programs (JSON, HTML, console output through a pipe). The texts come from other programs'
// windows and from the command line, so nothing here trusts them to be well-formed: a lone
// surrogate becomes U+FFFD instead of an invalid byte sequence.

#include <string>
#include <string_view>

// The text in UTF-8; each unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);

// The UTF-8 bytes as UTF-16; each byte that starts no valid sequence becomes U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

// A JSON string literal (quotes included): quotation mark, backslash and every character below
// U+0020 escaped, U+2028 and U+2029 too so that the file is also valid JavaScript.
void AppendJsonString(std::string& out, std::u16string_view text);

// Text for HTML element content or a quoted attribute value: & < > " ' as character
// references. Characters an HTML document may not contain at all (C0 controls other than tab,
// line feed and carriage return, DEL and the C1 controls, noncharacters) become U+FFFD, since
// not even a character reference may stand for them.
void AppendHtmlText(std::string& out, std::u16string_view text);
