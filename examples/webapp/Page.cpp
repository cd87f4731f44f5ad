/*
 * Turns a visitor's state into HTML and writes it to the response. SendHome builds a fragment for
 * each service that is signed in, wraps each in a card, adds the shop and passes the result to
 * SendPage, which SendError uses too. The fragments are nested THTML values, so text from a
 * service is escaped where it is inserted while finished markup is not escaped twice. The caller
 * fetches calendar events and tweets beforehand and holds the visitor's lock, because the
 * functions here read the components directly.
 */
#include "Page.h"

#include <ctime>

#include "Style.h"

namespace webapp {
namespace {

// Times are shown in UTC. gmtime_r fills a local struct, since requests on several threads may
// format at once. The text must fit in 32 bytes with its terminator; otherwise strftime returns 0
// and the result is empty.
std::string Formatted(TDateTime time, const char* format) {
  const std::time_t seconds = time.Unix();
  std::tm fields{};
  char text[32];
  return {text, std::strftime(text, sizeof text, format, gmtime_r(&seconds, &fields))};
}

// Units are decimal and the division cuts off the rest: 1999 gives "1 kB" and 2500000 gives "2
// MB". MB is the largest unit, so 3000000000 gives "3000 MB".
std::string SizeText(std::int64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + " B";
  return bytes < 1'000'000 ? std::to_string(bytes / 1000) + " kB" : std::to_string(bytes / 1'000'000) + " MB";
}

// ForVisitor refuses a POST without the visitor's token, so a form built any other way has to
// carry the hidden field itself. The multipart encoding is what lets the upload form send a file's
// content.
THTML Form(const TVisitor& visitor, std::string_view action, const THTML& fields) {
  return THTML(R"(<form method="post" action="{}" enctype="multipart/form-data">)", action)
      .Add(R"(<input type="hidden" name="token" value="{}">{}</form>)", visitor.FormToken(), fields);
}

// ---- Box

THTML Tree(const TVisitor& visitor, box::TBoxNetItems& items) {
  // Recurses depth first: the list item of a folder contains the list of its contents, and an
  // empty folder ends the descent with an empty list.
  THTML html("<ul>");
  for (auto& item : items) {
    const bool folder = item.ItemType == ciFolder;
    // The button carries the ID as its own name and value, so pressing it submits "item" without a
    // further field.
    const THTML confirmation(R"(<button class="danger" name="item" value="{}">{}</button>)", item.ID,
                             folder ? "Delete with its contents" : "Delete this file");
    // AddIf takes ready values, so the size and the address are worked out for folders too and
    // then dropped. The item is left open here because a folder's subtree has to go inside it.
    html.Add(R"(<li><div class="row {}"><span class="name">{}</span>)", folder ? "folder" : "file", item.FileName)
        .AddIf(!folder, R"(<small>{}</small><a href="{}">Download</a>)", SizeText(item.Size),
               TAddress("/box/download?item={}", Encoded(item.ID)))
        .Add("<details><summary>Delete</summary>{}</details></div>", Form(visitor, "/box/delete", confirmation))
        .Add("{}</li>", folder ? Tree(visitor, box::TBoxNetItems::Of(item)) : THTML());
  }
  return html.Add("</ul>");
}

// Flattens the folder tree into options, with the path so far as a prefix. A folder "Photos"
// holding "2024" gives "Photos" and then "Photos / 2024", because the inner call gets "Photos / "
// as its path.
THTML FolderOptions(box::TBoxNetItems& items, const std::string& path) {
  THTML html;
  for (auto& item : items) {
    if (item.ItemType != ciFolder) continue;
    html.Add(R"(<option value="{}">{}{}</option>{})", item.ID, path, item.FileName,
             FolderOptions(box::TBoxNetItems::Of(item), path + item.FileName + " / "));
  }
  return html;
}

THTML Files(TVisitor& visitor) {
  auto& root = visitor.Box.BoxNetDrive();
  // One selector serves both forms below. Its first option has an empty value, which stands for
  // the root.
  const THTML where(R"(<select name="folder" aria-label="In folder"><option value="">All files</option>{}</select>)",
                    FolderOptions(root, ""));
  const THTML create(R"(<input name="name" placeholder="Folder name" aria-label="Folder name" required>)"
                     "{}<button>Create folder</button>",
                     where);
  const THTML upload(R"(<input type="file" name="file" aria-label="File" required>{}<button>Upload</button>)", where);
  return THTML(R"(<div class="tree">{}</div><footer>{}{}</footer>)",
               root.Count() > 0 ? Tree(visitor, root) : THTML(R"(<p class="empty">No files yet.</p>)"),
               Form(visitor, "/box/folder", create), Form(visitor, "/box/upload", upload));
}

// ---- Google Calendar

THTML Events(const gcalendar::TGCalendarItems& events) {
  // The 30 days repeat the range that Home asks of GetCalendar; change the two together.
  if (events.Count() == 0) return THTML(R"(<p class="empty">Nothing in the next 30 days.</p>)");
  THTML html(R"(<ul class="events">)");
  for (const auto& event : events) {
    // Computed for each event, though an all-day event shows "All day" instead. An event from
    // 09:00 to 10:30 UTC gives "09:00 – 10:30".
    const auto hours = Formatted(event.StartTime, "%H:%M") + " – " + Formatted(event.EndTime, "%H:%M");
    // The small element stays open so that the location can follow the hours; the last Add closes
    // it.
    html.Add("<li><time>{}<b>{}</b></time>", Formatted(event.StartTime, "%b"), event.StartTime.Fields().Day)
        .Add(R"(<div><span class="name">{}</span><small>{})", event.Summary, event.IsAllDay ? "All day" : hours)
        .AddIf(!event.Location.empty(), " · {}", event.Location)
        .Add("</small></div></li>");
  }
  return html.Add("</ul>");
}

// ---- Twitter

THTML Tweets(const twitter::TIWQelCustomTwitter& twitter) {
  THTML html(R"(<p class="who">Signed in as @{}</p>)", twitter.Profile.ScreenName);
  if (twitter.Statuses.Count() == 0) return html.Add(R"(<p class="empty">No tweets yet.</p>)");
  html.Add(R"(<ul class="tweets">)");
  for (const auto& tweet : twitter.Statuses) {
    html.Add(R"(<li><span class="name">{}</span><small>@{} · {}</small></li>)", tweet.Text, tweet.User.ScreenName,
             Formatted(tweet.CreatedAt, "%d %b %H:%M"));
  }
  return html.Add("</ul>");
}

// ---- PayPal

THTML Shop(const TVisitor& visitor) {
  // The shop needs no sign-in, so this card is shown to each visitor.
  const auto& payment = visitor.PayPal;
  THTML html(R"(<section id="paypal"><header><h2>PayPal</h2>)");
  html.AddIf(visitor.Settings.PayPal.StandIn, R"(<span class="badge">stand-in</span>)")
      .Add(R"(</header><ul class="order">)");
  for (const auto& line : payment.Transactions) {
    // Shows the price of the whole line: three at 1.2 give "3.60".
    html.Add("<li><span>{} × {}</span><span>{}</span></li>", line.Name, line.Quantity,
             Amount(line.Price * line.Quantity));
  }
  html.Add("<li><span>Shipping</span><span>{}</span></li>", Amount(payment.Transaction.Shipping))
      .Add(R"(<li class="total"><span>Total</span><span>{}</span></li></ul>)", OrderTotal(payment))
      .AddIf(visitor.Paid > 0, R"(<p class="who">You have paid for {} {}.</p>)", visitor.Paid,
             visitor.Paid == 1 ? "order" : "orders");
  const auto pay = Form(visitor, "/paypal/pay", THTML("<button>Pay with PayPal</button>"));
  return html.Add(R"(<footer class="pay">{}</footer></section>)", pay);
}

// ---- The page

/// Without `content`, invites the visitor to sign in.
THTML Card(const TVisitor& visitor, const std::string& id, const TCloudApp& app, const TKeys& keys,
           const std::optional<THTML>& content) {
  // The id is also the first part of the form addresses, so it must be one of the names that the
  // sign-in and sign-out routes match: box, google or twitter.
  THTML html(R"(<section id="{}"><header><h2>{}</h2>)", id, app.Service);
  html.AddIf(keys.StandIn, R"(<span class="badge">stand-in</span>)");
  if (content) {
    const auto signOut = Form(visitor, "/" + id + "/sign-out", THTML(R"(<button class="quiet">Sign out</button>)"));
    return html.Add("{}</header>{}</section>", signOut, *content);
  }
  const auto signIn = Form(visitor, "/" + id + "/sign-in", THTML("<button>Sign in to {}</button>", app.Service));
  return html.Add(R"(</header><div class="empty"><p>You are not signed in.</p>{}</div></section>)", signIn);
}

}  // namespace

void SendHome(Response& response, TVisitor& visitor, TSignedIn signedIn) {
  const auto& settings = visitor.Settings;
  // An empty optional means signed out, while an empty drive still gives a fragment with its own
  // message. Card relies on that difference.
  const auto files = signedIn.Box ? std::optional(Files(visitor)) : std::nullopt;
  const auto events = signedIn.Google ? std::optional(Events(visitor.Calendar.Items)) : std::nullopt;
  const auto tweets = signedIn.Twitter ? std::optional(Tweets(visitor.Twitter)) : std::nullopt;
  const bool standIn =
      settings.Box.StandIn || settings.Google.StandIn || settings.Twitter.StandIn || settings.PayPal.StandIn;
  THTML body("<h1>Kalvern <span>Your files, your calendar, your tweets and a shop</span></h1>");
  // A notice appears once, since Home clears it after this page has been built.
  body.AddIf(!visitor.Notice.Text.empty(), R"(<p role="status" class="notice {}">{}</p>)",
             visitor.Notice.Good ? "good" : "bad", visitor.Notice.Text)
      .Add(R"(<div class="cards">{}{}{}{}</div>)", Card(visitor, "box", visitor.Box.App, settings.Box, files),
           Card(visitor, "google", visitor.Calendar.App, settings.Google, events),
           Card(visitor, "twitter", visitor.Twitter.App, settings.Twitter, tweets), Shop(visitor))
      .AddIf(standIn,
             R"(<p class="note">A <span class="badge">stand-in</span> runs on this machine, with made-up accounts. )"
             "For the real service, set its keys as <code>docs/web-framework.md</code> describes.</p>");
  SendPage(response, "Kalvern example", body);
}

void SendPage(Response& response, std::string_view title, const THTML& body) {
  const THTML page(R"(<!doctype html>
<html lang="en">
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{}</title>
<link rel="icon" href="data:,">
<link rel="stylesheet" href="/style.css">
<main>{}</main>
</html>
)",
                   title, body);
  // This also sets the Content-Type header, by which ForVisitor knows that the handler has
  // answered; without it the browser would be redirected.
  response.set_content(page.Text(), "text/html; charset=utf-8");
}

// The text serves as both the title and the message, and is escaped in both places.
void SendError(Response& response, int status, std::string_view text) {
  response.status = status;
  SendPage(response, text,
           THTML(R"(<section class="dialog"><p>{}</p><a href="/">Back to the start</a></section>)", text));
}

// A separate address is needed because the Content-Security-Policy allows styles only from the
// application's own origin, not inline in the page.
void SendStyle(const Request&, Response& response) { response.set_content(Style, "text/css"); }

}  // namespace webapp
