"""Drives the example web application in headless Chromium. Usage: browser_test.py WEBAPP [UNITTEST OPTION...]"""

import http.client
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path
from urllib.parse import parse_qs, quote, urlencode, urlsplit

from oauthlib.oauth1 import SIGNATURE_TYPE_QUERY, Client
from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

PATIENCE = 120  # seconds; only a failure takes that long

ADAS_FILES = ["Projects", "Engine", "Bernoulli numbers.csv", "Roadmap.md", "Notes for Ada.txt"]
BENS_FILES = ["Recipes", "Bread.md", "Notes for Ben.txt"]
ADAS_TWEETS = [
    "The sourdough has risen. Bread for everybody on Friday.",
    "Note G is done: the engine computes the Bernoulli numbers.",
]
BENS_TWEETS = ["Farmers' market at eight & the baking course on Saturday."]


def program(name):
    return shutil.which(name) or sys.exit(f"{name} is not on PATH; scripts/packages installs it")


class Application:
    """The example with its stand-ins, whatever keys the environment holds."""

    def __init__(self, path, folder):
        self.path = path
        self.temporary = folder / "temporary"
        self.temporary.mkdir()
        self.environment = {name: value for name, value in os.environ.items() if not name.startswith("KALVERN_")}
        self.environment.update(KALVERN_TOKEN_DATABASE=str(folder / "tokens.sqlite"), TMPDIR=str(self.temporary))
        self.start()

    def start(self):
        self.process = subprocess.Popen([self.path, "--port", "0"], env=self.environment, stdout=subprocess.PIPE)
        self.url = re.search(r"http://\S+", self.process.stdout.readline().decode())[0]

    def stop(self):
        """Fails unless the exit is clean, which is also how a sanitizer reports."""
        with self.process:
            self.process.terminate()
            try:
                assert self.process.wait(PATIENCE) == 0, f"The example ended with {self.process.returncode}"
            finally:
                self.process.kill()

    def request(self, path, body=None, **headers):
        """One request to the example as no browser would send it."""
        return send(self.url + path.lstrip("/"), body, **headers)


def send(url, body=None, **headers):
    """One request, whose answer has its body as `text`."""
    parts = urlsplit(url)
    connection = http.client.HTTPConnection(parts.netloc, timeout=PATIENCE)
    headers.setdefault("Content-Type", "application/x-www-form-urlencoded")
    connection.request("GET" if body is None else "POST", parts.path + (parts.query and "?" + parts.query), body, headers)
    with connection.getresponse() as response:
        response.text = response.read().decode()
    connection.close()
    return response


class Visitor:
    """A browser with a profile of its own, which can reach nothing but loopback."""

    def __init__(self, folder):
        self.application = None
        self.downloads = folder / "downloads"
        options = webdriver.ChromeOptions()
        options.binary_location = program("chromium")
        for flag in (
            "--headless --disable-gpu --disable-quic --disable-dev-shm-usage --no-first-run --no-proxy-server "
            "--disable-background-networking --disable-component-update --disable-sync --window-size=1200,900"
        ).split():
            options.add_argument(flag)
        options.add_argument("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1")
        options.add_argument(f"--user-data-dir={folder / 'profile'}")
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        options.add_experimental_option("prefs", {"download.default_directory": str(self.downloads)})
        options.ignore_local_proxy_environment_variables()
        self.browser = webdriver.Chrome(service=Service(program("chromedriver")), options=options)

    def wait(self, condition):
        WebDriverWait(self.browser, PATIENCE, 0.05, [WebDriverException]).until(lambda _: condition())

    def go_home(self):
        self.browser.get(self.application.url)

    def find(self, selector):
        return self.browser.find_element(By.CSS_SELECTOR, selector)

    def texts(self, selector):
        return [element.text for element in self.browser.find_elements(By.CSS_SELECTOR, selector)]

    def press(self, button):
        """Clicks, and waits for the page that follows."""
        self.browser.execute_script("window.before = true")
        button.click()
        self.wait(lambda: self.browser.execute_script("return !window.before && document.readyState == 'complete'"))

    def submit(self, action):
        self.press(self.find(f"form[action='{action}'] button"))

    def allow(self, account):
        self.press(self.find(f"button[value={account}]"))

    def sign_in(self, service, account):
        self.submit(f"/{service}/sign-in")
        self.allow(account)

    def add(self, action, field, value, folder):
        self.find(f"form[action='{action}'] [name={field}]").send_keys(value)
        Select(self.find(f"form[action='{action}'] select")).select_by_visible_text(folder)
        self.submit(action)

    def row(self, name):
        return self.browser.find_elements(By.CSS_SELECTOR, ".row")[self.files().index(name)]

    def download(self, name):
        self.row(name).find_element(By.LINK_TEXT, "Download").click()
        self.wait(lambda: (self.downloads / name).exists() and not any(self.downloads.glob("*.crdownload")))
        return (self.downloads / name).read_bytes()

    def delete(self, name):
        self.row(name).find_element(By.TAG_NAME, "summary").click()
        self.press(self.row(name).find_element(By.TAG_NAME, "button"))

    def files(self):
        return self.texts("#box .name")

    def events(self):
        return self.texts("#google .name")

    def tweets(self):
        return self.texts("#twitter .name")

    def paid(self):
        return self.texts("#paypal .who")

    def notice(self):
        return self.find(".notice").text

    def cookie(self):
        return "visitor=" + self.browser.get_cookie("visitor")["value"]

    def form_token(self):
        return self.find("[name=token]").get_attribute("value")


class ExampleTest(unittest.TestCase):
    webapp = None

    @classmethod
    def setUpClass(cls):
        cls.folder = Path(cls.enterClassContext(tempfile.TemporaryDirectory(ignore_cleanup_errors=True)))
        cls.ada = Visitor(cls.folder / "ada")
        cls.addClassCleanup(cls.ada.browser.quit)
        cls.ben = Visitor(cls.folder / "ben")
        cls.addClassCleanup(cls.ben.browser.quit)

    def setUp(self):
        self.application = Application(self.webapp, Path(tempfile.mkdtemp(dir=self.folder)))
        self.addCleanup(self.application.stop)
        for visitor in self.ada, self.ben:
            visitor.application = self.application
            visitor.go_home()

    def test_visitors_whose_logins_overlap_get_their_own_accounts_and_keep_them(self):
        ada, ben = self.ada, self.ben
        self.assertEqual(ada.texts("header .badge"), ["stand-in"] * 4)
        for service, first, second in ("box", ada, ben), ("google", ben, ada), ("twitter", ada, ben):
            ada.submit(f"/{service}/sign-in")
            ben.submit(f"/{service}/sign-in")
            for visitor in first, second:
                visitor.allow("Ada" if visitor is ada else "Ben")
                self.assertEqual(visitor.browser.current_url, self.application.url)

        for restarted in False, True:
            if restarted:
                self.application.stop()
                self.application.start()
            ada.go_home()
            ben.go_home()
            self.assertEqual((ada.files(), ben.files()), (ADAS_FILES, BENS_FILES))
            self.assertIn("Talk: engines & looms", ada.events())
            self.assertEqual(ben.events(), ["Farmers' market", "Baking course"])
            self.assertEqual((ada.tweets(), ben.tweets()), (ADAS_TWEETS, BENS_TWEETS))

        ben.browser.get(ada.row("Notes for Ada.txt").find_element(By.LINK_TEXT, "Download").get_attribute("href"))
        self.assertEqual(ben.notice(), "There is no such file or folder.")
        ben.submit("/box/sign-out")
        ada.go_home()
        self.assertEqual((ada.files(), ben.files(), len(ben.events())), (ADAS_FILES, [], 2))

    def test_a_callback_completes_only_a_login_that_the_same_browser_began_and_allowed(self):
        ada, ben = self.ada, self.ben
        for service, names in ("box", Visitor.files), ("twitter", Visitor.tweets):
            with self.subTest(service):
                ben.submit(f"/{service}/sign-in")
                ada.browser.get(ben.browser.current_url)  # Ben lures Ada to his consent page
                ada.allow("Ada")
                self.assertEqual((ada.notice(), names(ada)), ("The sign-in was not completed.", []))
                ben.go_home()
                ben.submit(f"/{service}/sign-in")
                ben.press(ben.find("button.quiet"))  # Deny
                self.assertEqual((ben.notice(), names(ben)), ("The sign-in was not completed.", []))

    def test_the_oauth1_stand_in_agrees_with_oauthlib(self):
        self.ada.submit("/twitter/sign-in")
        token_url = "{0.scheme}://{0.netloc}/oauth/request_token".format(urlsplit(self.ada.browser.current_url))
        callback = self.application.url + "?clientid=1"

        def signed(secret="stand-in", **options):
            return Client("stand-in", client_secret=secret, callback_uri=callback, **options).sign(token_url)

        in_header = signed()[:2]
        in_query = signed(signature_type=SIGNATURE_TYPE_QUERY)[0]
        for case, (url, headers), status in (
            ("signed in the header", in_header, 200),
            ("the same nonce again", in_header, 401),
            ("signed in the query", (in_query, {}), 200),
            ("with another secret", signed("other")[:2], 401),
            ("a value changed", (signed(signature_type=SIGNATURE_TYPE_QUERY)[0].replace("%3D1", "%3D2"), {}), 401),
            ("a field added", (lambda url, headers: (url + "?x=1", headers))(*signed()[:2]), 401),
        ):
            with self.subTest(case):
                answer = send(url, **headers)
                self.assertEqual(answer.status, status, answer.text)
                if status == 200:
                    self.assertTrue(parse_qs(answer.text)["oauth_token_secret"])

    def test_two_visitors_pay_cancel_and_replay(self):
        ada, ben = self.ada, self.ben
        for visitor in ada, ben:
            visitor.submit("/paypal/pay")
        self.assertIn("pay 20.10 USD.", ada.find("p").text)
        ben.press(ben.find("button.quiet"))  # Cancel
        self.assertEqual((ben.notice(), ben.paid()), ("The payment was cancelled.", []))

        # The buyer's return, which the browser would follow.
        back = send(ada.browser.current_url, "account=Ada").getheader("Location")
        for _ in "paid", "reloaded":  # a reload charges nothing more, and tells what became of the payment
            ada.browser.get(back)
            self.assertEqual((ada.notice(), ada.paid()), ("Paid 20.10 USD.", ["You have paid for 1 order."]))

    def test_a_callback_that_comes_twice_at_once_ends_on_what_became_of_the_visitor(self):
        ada = self.ada
        for action, notice, shown, expected in (
            ("/box/sign-in", "Signed in to Box.", Visitor.files, ADAS_FILES),
            ("/twitter/sign-in", "Signed in to Twitter.", Visitor.tweets, ADAS_TWEETS),
            ("/paypal/pay", "Paid 20.10 USD.", Visitor.paid, ["You have paid for 1 order."]),
        ):
            with self.subTest(action):
                ada.go_home()
                cookie = ada.cookie()
                ada.submit(action)
                # A double click on the consent page: the browser sends the callback twice, and follows the last.
                back = send(ada.browser.current_url, "account=Ada").getheader("Location")
                with ThreadPoolExecutor(2) as pool:
                    callbacks = list(pool.map(lambda _: send(back, Cookie=cookie), range(2)))
                self.assertEqual([answer.status for answer in callbacks], [303, 303])
                ada.go_home()
                self.assertEqual((ada.notice(), shown(ada)), (notice, expected))

    def test_create_upload_download_and_delete(self):
        ada, ben = self.ada, self.ben
        ada.sign_in("box", "Ada")
        ben.sign_in("box", "Ben")

        folder = "<b>\"R&D\" 'ü' 100%41 &amp;"
        ada.add("/box/folder", "name", folder, "Projects")
        self.assertEqual(ada.notice(), f"Created {folder}.")
        # Box's reason, as its error body gives it.
        for name, notice in (
            (folder, "HTTP 409 item_name_in_use: Item with the same name already exists"),
            ("a/b", "HTTP 400 item_name_invalid: Item name invalid"),
        ):
            ada.add("/box/folder", "name", name, "Projects")
            self.assertEqual(ada.notice(), f"Box did not accept that: {notice}.")

        for name, content in ("Café & 50%25; it's.html", bytes(range(256)) * 1000), ("empty.txt", b""):
            (self.folder / name).write_bytes(content)
            ada.add("/box/upload", "file", str(self.folder / name), f"Projects / {folder}")
            self.assertIn(name, ada.texts("#box li li li .name"))
            self.assertEqual(ada.download(name), content)
        ben.go_home()
        self.assertEqual(ben.files(), BENS_FILES)

        ada.delete("empty.txt")
        self.assertNotIn("empty.txt", ada.files())
        ada.delete(folder)
        self.assertEqual(ada.files(), ADAS_FILES)
        self.assertEqual(list(self.application.temporary.iterdir()), [])

    def test_forged_requests(self):
        ada, request = self.ada, self.application.request
        ada.sign_in("box", "Ada")

        for token in "", self.ben.form_token():
            form = urlencode({"name": "Forged", "token": token})
            self.assertEqual(request("/box/folder", form, Cookie=ada.cookie()).status, 403)
        self.assertIsNone(request("/box/sign-out", "token=").getheader("Set-Cookie"))
        cookie = request("/", Cookie="visitor=" + "A" * 64).getheader("Set-Cookie")
        self.assertRegex(cookie, r"^visitor=(?!A{64})\w{64};.* HttpOnly; SameSite=Lax")
        self.assertEqual(request("/site/cloud/?url=" + quote("https://evil.example/")).status, 400)
        self.assertEqual(request("/", Host="evil.example").getheader("Location"), self.application.url)

        part = '--b\r\nContent-Disposition: form-data; name="{}"{}\r\n\r\n{}\r\n'.format
        form = part("token", "", ada.form_token()) + part("file", '; filename="../escaped.txt"', "text") + "--b--\r\n"
        request("/box/upload", form, Cookie=ada.cookie(), **{"Content-Type": "multipart/form-data; boundary=b"})
        self.assertEqual(list(self.application.temporary.iterdir()), [])
        ada.go_home()
        self.assertEqual(ada.files(), ADAS_FILES + ["escaped.txt"])


if __name__ == "__main__":
    ExampleTest.webapp = sys.argv.pop(1)
    unittest.main(verbosity=2)
