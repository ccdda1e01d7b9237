#!/usr/bin/env python3
"""A local stand-in for the geocoding service, for running tools/geo by hand.

Serves GET /maps/api/geocode/json?address=..&key=.. on 127.0.0.1 from replies.json beside
this file (address -> [lat, lng]); an address not listed gets ZERO_RESULTS. Any key is taken
and never printed. Stops by itself after --seconds (default 300).

  tools/geo/example/fixture_server.py --port 8765 &
  MORVELLA_GEOCODING_KEY=local0test1key build/default/tools/geo/morvella_geo \\
      --places tools/geo/example/places.json --mapper tools/geo/example/mapper.json \\
      --name-format "{0}, Morvell" --base-url http://127.0.0.1:8765/maps/api/geocode/ \\
      --out /tmp/geo.json --png /tmp/geo.png --scene-out /tmp/geo-scene.json
"""

import argparse
import http.server
import json
import os
import threading
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))


def reply_for(address, places):
    if address not in places:
        return {"results": [], "status": "ZERO_RESULTS"}
    lat, lng = places[address]
    return {"results": [{"address_components": {"long_name": address, "short_name": address, "types": []},
                         "formatted_address": address,
                         "geometry": {"location": {"lat": lat, "lng": lng}, "location_type": "ROOFTOP"}}],
            "status": "OK"}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--seconds", type=float, default=300)
    args = parser.parse_args()
    with open(os.path.join(HERE, "replies.json"), encoding="utf-8") as f:
        places = json.load(f)

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            if url.path != "/maps/api/geocode/json":
                self.send_error(404)
                return
            address = urllib.parse.parse_qs(url.query).get("address", [""])[0]
            body = json.dumps(reply_for(address, places)).encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, format, *args):
            pass  # the query holds the key

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    threading.Timer(args.seconds, server.shutdown).start()
    print("serving on http://127.0.0.1:%d/maps/api/geocode/ for %g s" % (args.port, args.seconds), flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
