#!/usr/bin/python3
"""Serves the site of skycalc in the browser, static files only, on
127.0.0.1: web/serve.py SITE [PORT] (8080 by default; 0 for a free one).
The module and the WebAssembly are served with the types browsers require
of them."""

import functools
import http.server
import sys


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".mjs": "text/javascript", ".js": "text/javascript", ".wasm": "application/wasm",
                      ".html": "text/html; charset=utf-8"}

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass


def site_server(site, port=0):
    """A server of `site` on 127.0.0.1:`port`, bound and listening."""
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(SiteHandler, directory=str(site)))


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and not sys.argv[2].isdigit()):
        sys.exit("usage : web/serve.py SITE [PORT]")
    with site_server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) == 3 else 8080) as server:
        print(f"skycalc dans le navigateur : http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
