#!/usr/bin/env python3
"""Plays the browser build in headless Chromium and checks what it keeps.

A local server serves build-web/site plus a check page (the site's own page
with tools/web/check/driver.js added). Chromium, with a fresh profile, opens
it at a phone's size; the page plays the new-player script through the game
and reports the save it left in the browser's storage, then reloads, and the
game must come back on that save: the shop it reached, its gold, the
tutorial where it was. Then it opens stage 5 through the developer panel. A
second Chromium on the same profile opens that at a tablet's size. The pictures land in build-web/check/ to be looked at.
"""
import argparse
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from urllib.parse import quote

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve import SiteHandler, make_server  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
NEW_PLAYER = os.path.join(ROOT, "tests", "fixtures", "scripts", "new_player.txt")

SCRIPTS = {
    "play": "screenshot /shots/phone-first-shop.png\n" + open(NEW_PLAYER).read() + "\nscreenshot /shots/phone-script-end.png\n",
    "reload": "wait 3\nscreenshot /shots/phone-after-reload.png\n",
    # Stage 5 through the developer panel (the only way there), on the same save.
    "stage5": "until CheatBtn 30\ntap CheatBtn\nuntil CheatUI/Input 5\ntap CheatUI/Input\ntype 5\n"
              "tap CheatUI/ConfirmBtn\nwait 30\nscreenshot /shots/phone-stage5.png\n",
    "tablet": "wait 5\nscreenshot /shots/tablet-stage5.png\n",
}


class Reports:
    def __init__(self):
        self.by_phase = {}
        self.cond = threading.Condition()

    def add(self, report):
        with self.cond:
            self.by_phase[report.get("phase", "?")] = report
            self.cond.notify_all()

    def wait(self, phase, timeout):
        end = time.time() + timeout
        with self.cond:
            while phase not in self.by_phase:
                left = end - time.time()
                if left <= 0:
                    return None
                self.cond.wait(left)
            return self.by_phase[phase]


def handler_for(site, reports):
    index = open(os.path.join(site, "index.html"), encoding="utf-8").read()
    check_page = index.replace('<script src="page.js"></script>',
                               '<script src="page.js"></script>\n<script src="/check/driver.js"></script>')
    driver = open(os.path.join(HERE, "check", "driver.js"), "rb").read()

    class CheckHandler(SiteHandler):
        def send_bytes(self, body, kind):
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            path = self.path.split("?")[0]
            if path == "/check.html":
                return self.send_bytes(check_page.encode(), "text/html")
            if path == "/check/driver.js":
                return self.send_bytes(driver, "text/javascript")
            if path.startswith("/check/") and path.endswith(".txt") and path[7:-4] in SCRIPTS:
                return self.send_bytes(SCRIPTS[path[7:-4]].encode(), "text/plain")
            return super().do_GET()

        def do_POST(self):
            if self.path != "/check/report":
                self.send_error(404)
                return
            body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
            try:
                reports.add(json.loads(body))
            except ValueError:
                reports.add({"phase": "?", "ok": False, "error": "unreadable report"})
            self.send_bytes(b"{}", "application/json")

    return CheckHandler


def chromium(profile, width, height, scale, url, log):
    # Headless windows are at least 500 px wide and lose some height to a
    # window frame; the check page sizes the game's canvas itself.
    url += f"&canvas={width}x{height}"
    width, height = max(width, 500), height + 200
    args = ["chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-dev-shm-usage",  # containers often have a tiny /dev/shm
            f"--user-data-dir={profile}", f"--window-size={width},{height}",
            f"--force-device-scale-factor={scale}", "--enable-logging=stderr", "--v=0"]
    if os.geteuid() == 0:
        args.append("--no-sandbox")  # Chromium refuses to run its sandbox as root
    return subprocess.Popen(args + [url], stdout=log, stderr=log, start_new_session=True)


def stop(proc):
    if proc.poll() is None:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(20)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def save_shots(report, out):
    for name, data in (report.get("shots") or {}).items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(base64.b64decode(data))


def parse_save(text, what):
    if not text:
        raise CheckFailed(f"{what}: no save in the browser's storage")
    try:
        return json.loads(text)
    except ValueError as e:
        raise CheckFailed(f"{what}: the save is not JSON ({e})")


class CheckFailed(Exception):
    pass


def expect(report, phase):
    if report is None:
        raise CheckFailed(f"{phase}: no report from the page in time")
    if not report.get("ok"):
        raise CheckFailed(f"{phase}: {report.get('error')}")
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build-web", "check"))
    parser.add_argument("--timeout", type=float, default=600, help="seconds each browser run may take")
    args = parser.parse_args()
    site = os.path.abspath(args.site)
    if not os.path.isfile(os.path.join(site, "whiskerdom.wasm")):
        sys.exit(f"web check: no game in {site}: run ./run web build first")
    if shutil.which("chromium") is None:
        sys.exit("web check: chromium is not installed")
    os.makedirs(args.out, exist_ok=True)
    reports = Reports()
    server = make_server(site, 0, handler_for(site, reports))
    port = server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{port}"
    profile = tempfile.mkdtemp(prefix="whiskerdom-chromium-")
    log_path = os.path.join(args.out, "chromium.log")
    figures = {}
    try:
        with open(log_path, "w") as log:
            # A phone held upright: 390×844 CSS px at 3 device px each (drawn at the page's cap of 2).
            proc = chromium(profile, 390, 844, 3, f"{base}/check.html?phase=play&script=/check/play.txt"
                            "&next=" + quote(f"/check.html?phase=reload&script=/check/reload.txt&next="
                                                + quote("/check.html?phase=stage5&dev&script=/check/stage5.txt")), log)
            try:
                play = expect(reports.wait("play", args.timeout), "play")
                save_shots(play, args.out)
                reload = expect(reports.wait("reload", args.timeout), "reload")
                save_shots(reload, args.out)
                stage5 = expect(reports.wait("stage5", args.timeout), "stage5")
                save_shots(stage5, args.out)
            finally:
                stop(proc)
            kept = parse_save(play.get("savedAfter"), "after the new-player script")
            found = parse_save(reload.get("savedAtStart"), "after the reload")
            if found != kept:
                raise CheckFailed("the save the game found after the reload is not the one it left")
            if kept.get("StageId", 1) < 2:
                raise CheckFailed(f"the new player should have moved on from the first shop, the save says stage {kept.get('StageId')}")
            # The game went on from that save: same shop and tutorial step, no gold lost.
            after = parse_save(reload.get("savedAfter"), "after playing on")
            gold_kept = kept["CurrentStage"]["Gold"]
            if (after.get("StageId"), after.get("TutorialStep")) != (kept.get("StageId"), kept.get("TutorialStep")) \
                    or after["CurrentStage"]["Gold"] < gold_kept:
                raise CheckFailed(f"after the reload the game did not go on from its save (stage {after.get('StageId')}, "
                                  f"step {after.get('TutorialStep')}, gold {after['CurrentStage']['Gold']} < {gold_kept})")
            figures.update(firstFrameMs=round(play["shownMs"]), decodeAllArtMs=round(play["decodeAllMs"]), phoneViewport=play.get("viewport"), frameMsStage1=play.get("frameMs"),
                           newPlayerScriptMs=round(play["scriptMs"]), stage=kept["StageId"], tutorialStep=kept.get("TutorialStep"), gold=gold_kept,
                           phoneCanvas=play.get("canvas"), frameMsAfterReload=reload.get("frameMs"),
                           frameMsStage5=stage5.get("frameMsAfter"))
            if parse_save(stage5.get("savedAfter"), "on stage 5").get("StageId") != 5:
                raise CheckFailed("the developer panel did not open stage 5")
            # A tablet upright, on the same storage: stage 5 at 1024×1366.
            proc = chromium(profile, 1024, 1366, 2, f"{base}/check.html?phase=tablet&script=/check/tablet.txt", log)
            try:
                tablet = expect(reports.wait("tablet", args.timeout), "tablet")
                save_shots(tablet, args.out)
            finally:
                stop(proc)
            figures.update(tabletCanvas=tablet.get("canvas"), tabletViewport=tablet.get("viewport"), frameMsStage5Tablet=tablet.get("frameMs"))
    except CheckFailed as e:
        print(f"web check failed: {e} (browser log: {log_path})", file=sys.stderr)
        return 1
    finally:
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    with open(os.path.join(args.out, "figures.json"), "w") as f:
        json.dump(figures, f, indent=2)
    print("web check passed:", json.dumps(figures))
    print(f"pictures in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
