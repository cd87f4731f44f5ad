"""verify_oauth1.py REQUESTS.json [--parts]: checks recorded OAuth 1.0a signatures with oauthlib."""
import base64
import email
import json
import sys
from urllib.parse import parse_qsl, unquote, urlsplit

from oauthlib.oauth1.rfc5849 import Client, signature, utils


def plain_parts(content_type, body):
    message = email.message_from_bytes(f"Content-Type: {content_type}\r\n\r\n".encode() + body)
    return [
        (part.get_param("name", header="Content-Disposition"), part.get_payload(decode=True).decode())
        for part in message.get_payload()
        if part.get_filename() is None
    ]


def form_fields(text):
    """The fields of a query or a form body, each name and value decoded once."""
    return parse_qsl(text, keep_blank_values=True, errors="strict")


def sent_parameters(request, body):
    """The parameters of the request as RFC 5849 section 3.4.1.3.1 collects them, the signature included."""
    params = form_fields(urlsplit(request["url"]).query)
    if request["authorization"]:
        header = utils.parse_authorization_header(request["authorization"])
        params += [(name, unquote(value, errors="strict")) for name, value in header if name != "realm"]
    if request["type"] == "application/x-www-form-urlencoded":
        params += form_fields(body.decode())
    return params


def is_valid(request, signs_parts):
    body = base64.b64decode(request["body"])
    params = sent_parameters(request, body)
    if signs_parts and request["type"].startswith("multipart/"):
        params += plain_parts(request["type"], body)
    # A protocol parameter may travel in the query and in the header, and counts once.
    oauth = dict(pair for pair in params if pair[0].startswith("oauth_"))
    sent = oauth.pop("oauth_signature", None)
    params = [pair for pair in params if not pair[0].startswith("oauth_")] + list(oauth.items())

    token = oauth.get("oauth_token")
    token_secret = "" if not token else "r3quest-s3cret" if "oauth_verifier" in oauth else "acc3ss-s3cret"
    base = signature.signature_base_string(
        request["verb"], signature.base_string_uri(request["url"]), signature.normalize_parameters(params)
    )
    client = Client("KEY", client_secret="s3cret", resource_owner_secret=token_secret)
    return sent == signature.sign_hmac_sha1_with_client(base, client)


with open(sys.argv[1], encoding="utf-8") as file:
    requests = json.load(file)
wrong = [request for request in requests if not is_valid(request, "--parts" in sys.argv)]
for request in wrong:
    print("Wrong signature:", request["verb"], request["url"])
sys.exit(1 if wrong or not requests else 0)
