#!/usr/bin/env python3
"""Fills a running boltfall-server with a repeatable demo population: players who authenticate,
play through the first levels (fewer at each level), see ads and cross promotion, and register for
push messages, spread over the last two weeks. Used by scripts/render_dashboard.sh for the
dashboard picture; also handy to look at the dashboard by hand.

usage: seed_dashboard_demo.py BASE_URL TOKEN [--tracking-path PATH]
"""
import argparse
import http.client
import json
import random
import time
import urllib.parse
import uuid


class Api:
    def __init__(self, base, token):
        url = urllib.parse.urlsplit(base)
        self.conn = http.client.HTTPConnection(url.hostname, url.port, timeout=30)
        self.token = token

    def post(self, path, body):
        self.conn.request("POST", "/" + path, json.dumps(body).encode(),
                          {"Zandor-Token": self.token, "Content-Type": "application/json"})
        res = self.conn.getresponse()
        text = res.read()
        if res.status != 200:
            raise SystemExit(f"{path}: {res.status} {text[:200]!r}")
        return json.loads(text)

    def get(self, path):
        self.conn.request("GET", path)
        res = self.conn.getresponse()
        res.read()
        if res.status != 200:
            raise SystemExit(f"{path}: {res.status}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("base")
    parser.add_argument("token")
    parser.add_argument("--tracking-path", default="tracking/event")
    args = parser.parse_args()
    api = Api(args.base, args.token)
    rnd = random.Random(2026)
    now_ms = int(time.time() * 1000)
    day_ms = 86400 * 1000
    device = {"bundleId": "com.boltfall.game", "country": "DE", "device": "desktop", "platform": "Android",
              "osVersion": "Linux", "zdSdkVersion": "0.7.9_sub"}
    levels = 12
    campaigns = api.post("player/promo/fetch/v2", {"zdUid": "demo", "platform": "Android", "bundleId": "b"})
    for p in range(240):
        uid = str(uuid.UUID(int=rnd.getrandbits(128)))
        api.post("player/auth/v2", dict(device, zdUid=uid, advertisingId="", developerDeviceId="d",
                                        facebookId=""))
        # Newer players joined later; everyone plays on a few days from their first one.
        first_day = rnd.choices(range(14), weights=[1 + d for d in range(14)])[0]
        t = now_ms - (13 - first_day) * day_ms - rnd.randrange(day_ms // 2)
        session = str(uuid.UUID(int=rnd.getrandbits(128)))
        events = [("open", "", t)]
        keep = 0.93 - rnd.random() * 0.08
        for level in range(1, levels + 1):
            t += rnd.randrange(20_000, 400_000)
            if t > now_ms:
                break
            events.append((f"level_attempts_{level}", f"Level{level}", t))
            if rnd.random() > keep:
                break
            t += rnd.randrange(15_000, 90_000)
            events.append((f"completed_level_{level}", f"Level{level}", t))
            if level % 3 == 0:
                api.post("tracking/impression", {"adUnitId": "int-1", "adUnitName": "Interstitial", "adUnit":
                                                 "INTERSTITIAL", "currency": "USD", "revenue": 0.004,
                                                 "timestamp": float(t), "userId": uid, "impressions": 1})
            if rnd.random() < 0.05:
                t += day_ms
        if rnd.random() < 0.5:
            api.post("tracking/impression", {"adUnitId": "banner-1", "adUnitName": "Banner", "adUnit": "BANNER",
                                             "currency": "USD", "revenue": 0.0006, "timestamp": float(t + 1),
                                             "userId": uid, "impressions": 1})
        for i in range(0, len(events), 5):
            batch = [{"eventName": n, "value": v, "timeInMs": min(ms, now_ms), "id": session,
                      "cfgId": "server-sample-1", "appVersion": "1.0-1", "level": ""}
                     for n, v, ms in events[i:i + 5]]
            api.post(args.tracking_path, dict(device, zdUid=uid, subMessages=batch))
            # Now and then the game did not see the answer and sends the batch again.
            if rnd.random() < 0.03:
                api.post(args.tracking_path, dict(device, zdUid=uid, subMessages=batch))
        if campaigns and rnd.random() < 0.6:
            c = rnd.choice(campaigns)
            api.get(urllib.parse.urlsplit(c["impressionLink"])._replace(scheme="", netloc="").geturl())
            if rnd.random() < 0.15:
                api.get(urllib.parse.urlsplit(c["clickedLink"])._replace(scheme="", netloc="").geturl())
        if rnd.random() < 0.4:
            api.post("player/push/registration", {"token": f"push-{p}", "platform": "FCM", "zdUid": uid,
                                                  "bundleId": "com.boltfall.game", "country": "DE"})


if __name__ == "__main__":
    main()
