#pragma once

#include <string>
#include <string_view>

namespace kalvern {

/// `text` with three asterisks in place of each secret value that stands in it, and nothing else changed. Whatever is
/// logged, and whatever an error text or a progress event shows of an address or an answer, passes through here; what
/// a caller is given as data does not.
///
/// A value is secret by the name before it: a token, secret, password, key, signature, card number or "code" (the
/// list heads Masking.cpp), compared without regard to case and to "_". The forms, read in one pass in time linear in
/// the length of the text, and none reaching over the start of the next:
/// - a field, name=value, in a query, a fragment, a form or prose, also right after a tag or a bracket; also
///   name%3Dvalue inside another address, and after an "&" written as %26, &amp; or \u0026 or a line that a JSON
///   string holds. A bare value ends at "&", a blank, a double quote, a line end, "<", a backslash escape, "%26" in the
///   encoded form or, after "(name=" or "[name=", a ")" or "]". A quoted one ("…", '…', \"…\") ends at its closing
///   quote where a blank, the end of the value, the punctuation of prose or the end of a tag (">", "/>") follows it
///   (else the quotes are part of a bare value, as an address leaves them), and at the end of its line, its element
///   or, in apostrophes, its JSON string where it is not closed. Only a quoted value may stand after blanks around the
///   "=", and no value begins with "=".
/// - a JSON member, "name": "value", in single quotes too, also in JSON that a JSON string holds ("code" is no secret
///   here: a member or an element of that name is a status);
/// - an XML element, <name>value</name>, with a namespace prefix or quoted attributes;
/// - the credentials after "Bearer", "Basic" or "OAuth" in an Authorization or Proxy-Authorization header or member,
///   up to their delimiter: a blank, a quote, a comma, a semicolon, a backslash, a line end or "<";
/// - the password of an address's user information, scheme://user:***@host, as the HTTP client quotes one.
///
/// It leaves what no such name or form marks: a value under another name, an attribute's value, a bare token in an
/// Authorization member without a scheme, an unquoted value after blanks around its "=" ("code = 404"), a value that
/// begins with "=", and a password in an address without "scheme://" or with a raw "&", which in a field's value
/// begins the next field. An unquoted value runs over a ",", since tokens and passwords may hold one.
std::string MaskCredentials(std::string_view text);
/// The same in place, which copies nothing when the text holds no credential.
void MaskCredentialsInPlace(std::string& text);

}  // namespace kalvern
