/*
 * Holds the whole style sheet of the application as one string, which SendStyle serves at
 * /style.css. Its selectors are tied to the markup built in Page.cpp: a class renamed in one place
 * has to be renamed in the other, and nothing fails at compile time if it is not. Colours used in
 * several rules are custom properties on :root, so a change there reaches each rule that refers to
 * them. The cards stand in a grid of two columns, and the media queries at the end adapt that
 * layout to narrow windows.
 */
#pragma once

namespace webapp {

// The raw string ends only at a parenthesis followed by css and a quote, so the quotes and
// brackets of the sheet need no escapes. Order matters inside it: the media queries stay last
// because their selectors weigh the same as the ones they override, and the later rule wins. A
// 700px window gets a single column of cards; a 500px one also loses the file sizes and stacks the
// footer fields. At full width, main's 1060px include 56px of padding, so 1004px remain; less the
// 18px gap, the columns share 986px as 5 to 3, about 616 and 370.
inline constexpr const char* Style = R"css(
:root { --ink: #1b2333; --soft: #626d80; --line: #e2e6ee; --wash: #f4f6fa; --accent: #3556d8; --danger: #b3261e; }
* { box-sizing: border-box; }
body { margin: 0; background: var(--wash); color: var(--ink); font: 14px/1.45 Inter, system-ui, sans-serif; }
main { max-width: 1060px; margin: auto; padding: 28px; }
h1 { margin: 0 0 18px; font-size: 24px; letter-spacing: -.02em; }
h1 span { margin-left: 8px; color: var(--soft); font-size: 15px; font-weight: 400; letter-spacing: 0; }
h2 { margin: 0; font-size: 16px; }
ul { margin: 0; padding: 0; list-style: none; }
a { color: var(--accent); text-decoration: none; }
a:hover, summary:hover { text-decoration: underline; }
small, .note { color: var(--soft); font-size: 13px; }

button, input, select { min-width: 0; height: 34px; padding: 0 12px; border: 1px solid #cfd5e1; border-radius: 7px;
  background: white; color: inherit; font: inherit; }
button { border-color: transparent; background: var(--accent); color: white; font-weight: 500; cursor: pointer; }
button:hover { filter: brightness(.94); }
button.quiet { border-color: var(--line); background: white; color: var(--soft); }
button.danger { background: var(--danger); white-space: nowrap; }
input[type=file] { padding: 0; color: var(--soft); }
::file-selector-button { height: 100%; margin-right: 10px; padding: 0 12px; border: 0; background: #e9edf5;
  color: var(--ink); font: inherit; }

.notice { margin: 0 0 18px; padding: 10px 16px; border-radius: 9px; overflow-wrap: anywhere; }
.good { background: #dff3e6; color: #17603a; }
.bad { background: #fbe4e2; color: var(--danger); }
.note { margin: 18px 0 0; text-align: center; }
.badge { padding: 2px 9px; border-radius: 20px; background: #fdefc8; color: #7a5200; font-size: 12px; }
.empty { padding: 40px 20px 54px; color: var(--soft); text-align: center; }
.name { overflow-wrap: anywhere; }

.cards { display: grid; grid-template-columns: 5fr 3fr; gap: 18px; }
section { display: flex; flex-direction: column; border: 1px solid var(--line); border-radius: 12px;
  background: white; }
header { display: flex; align-items: center; gap: 10px; height: 58px; padding: 0 20px;
  border-bottom: 1px solid var(--line); }
header form { margin-left: auto; }
footer { display: grid; gap: 8px; padding: 16px 20px; border-top: 1px solid var(--line); }
footer form { display: grid; grid-template-columns: 2fr 1fr 120px; gap: 8px; }

.tree { flex: 1; padding: 10px; }
.tree ul ul { margin-left: 18px; padding-left: 8px; border-left: 1px solid var(--line); }
.row { display: flex; align-items: center; gap: 16px; padding: 6px 10px; border-radius: 7px; }
.row:hover { background: var(--wash); }
.row::before { content: ""; flex: none; width: 17px; height: 16px; margin-right: -6px; }
.folder::before { background: #f0b73f; clip-path: polygon(0 6%, 38% 6%, 50% 22%, 100% 22%, 100% 94%, 0 94%); }
.file::before { background: #a9b8e8; clip-path: polygon(12% 0, 60% 0, 88% 30%, 88% 100%, 12% 100%); }
.row .name { flex: 1; }
.folder .name, .events .name { font-weight: 600; }
.row a, summary { font-size: 13px; }
details { position: relative; }
summary { color: var(--soft); list-style: none; cursor: pointer; }
details form { position: absolute; z-index: 1; top: -7px; right: calc(100% + 8px); }

.events { padding: 10px 20px; }
.events li { display: flex; align-items: center; gap: 14px; padding: 9px 0; }
.events time { flex: none; width: 48px; padding: 6px 0 4px; border-radius: 9px; background: #eaeefc;
  color: var(--accent); font-size: 11px; line-height: 1.2; text-align: center; text-transform: uppercase; }
.events b { display: block; font-size: 19px; }
.events small { display: block; }

.who { margin: 0; padding: 12px 20px; color: var(--soft); }
.tweets { padding: 0 20px 12px; }
.tweets li { padding: 8px 0; border-bottom: 1px solid var(--line); }
.tweets li:last-child { border-bottom: 0; }
.tweets small { display: block; }
.order { flex: 1; padding: 10px 20px; }
.order li { display: flex; justify-content: space-between; padding: 6px 0; }
.order .total { margin-top: 4px; border-top: 1px solid var(--line); font-weight: 600; }
.pay form { display: block; }
.pay button { width: 100%; }

.dialog { max-width: 400px; margin: 12vh auto; padding: 28px; text-align: center; }
.dialog form { display: grid; gap: 8px; }

@media (max-width: 860px) { .cards { grid-template-columns: 1fr; } }
@media (max-width: 560px) {
  main { padding: 14px; }
  .row small { display: none; }
  footer form { grid-template-columns: 1fr; }
}
)css";

}  // namespace webapp
