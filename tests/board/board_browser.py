"""The workshop board in a real browser (headless Chromium through Selenium),
run by board_browser_test.sh, which gives what it made in the environment:

  BOARD_URL        the board on the default loopback address
  GUARDED_URL      a board on another loopback address, which asks a token
  TOKEN            that board's token
  BENCHES          a command that starts the two benches (returns at once)
  BENCHES_WAIT     a command that waits for them to end
  SERVER_STOP, SERVER_START   commands that stop and start the server
  SQL              a command that runs its argument on the server (psql -At)
  SHOT             where to keep the screenshots (a path without extension)
  XSS_BENCH        the name of the bench that tries to run a script
  SERVER_DIR       the server's socket folder, which no page may show

Prints FAIL: ... and exits 1 at the first fault; PASS at the end.
"""
import http.client
import json
import os
import subprocess
import sys
import time
import urllib.error
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

BOARD = os.environ["BOARD_URL"]
GUARDED = os.environ["GUARDED_URL"]
TOKEN = os.environ["TOKEN"]
XSS = os.environ["XSS_BENCH"]


def fail(text):
    print("FAIL: " + text)
    sys.exit(1)


def run(variable, *args):
    return subprocess.run(["bash", "-c", os.environ[variable], "--", *args], check=True,
                          capture_output=True, text=True).stdout


def sql(query):
    return run("SQL", query).strip()


def until(what, test, seconds):
    """Waits for `test` to give something true; the machine may be loaded."""
    end = time.monotonic() + seconds
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() > end:
            fail("not seen within %d s: %s" % (seconds, what))
        time.sleep(0.2)


def fetch(url, headers=None):
    """(status, headers, body) of a GET that follows no redirection."""

    class Stay(urllib.request.HTTPRedirectHandler):
        def redirect_request(self, *args, **kwargs):
            return None

    opener = urllib.request.build_opener(Stay)
    request = urllib.request.Request(url, headers=headers or {})
    try:
        with opener.open(request, timeout=10) as response:
            return response.status, response.headers, response.read().decode()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read().decode()


def browser():
    options = Options()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=1280,1000"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


# What the page shows, gathered at each change of the body: the live
# updates replace it, and the page is never loaded again (the mark stays).
WATCH = """
window.__mark = 'sans rechargement';
window.__alerted = false;
window.alert = function () { window.__alerted = true; };
window.__seen = {progress: [], stages: {}};
const note = function () {
  document.querySelectorAll('[data-avancement]').forEach(function (e) {
    window.__seen.progress.push(parseInt(e.textContent, 10));
  });
  document.querySelectorAll('article.banc').forEach(function (bench) {
    bench.querySelectorAll('tr.port').forEach(function (port) {
      const key = bench.dataset.banc + ' ' + port.dataset.port;
      const stage = port.querySelector('.etape').className;
      const seen = window.__seen.stages[key] = window.__seen.stages[key] || [];
      if (seen[seen.length - 1] !== stage) seen.push(stage);
    });
  });
};
new MutationObserver(note).observe(document.getElementById('tableau'),
                                   {childList: true, subtree: true});
note();
"""


def _live_status():
    host, port = BOARD.split("//")[1].split(":")
    connection = http.client.HTTPConnection(host, int(port), timeout=10)
    connection.request("GET", "/evenements")
    status = connection.getresponse().status
    connection.close()
    return status


def lot_id(driver):
    return driver.find_element(By.CSS_SELECTOR, "article.lot").get_attribute("data-lot")


def bench_text(driver, name):
    for bench in driver.find_elements(By.CSS_SELECTOR, "article.banc"):
        if bench.get_attribute("data-banc") == name:
            return bench.text
    return ""


def seen(driver):
    return driver.execute_script("return window.__seen;")


def page_text(driver):
    return driver.find_element(By.ID, "tableau").text


def main():
    driver = browser()
    try:
        check(driver)
    finally:
        driver.quit()
    print("PASS")


def check(driver):
    driver.get(BOARD + "/")
    until("the live updates", lambda: driver.find_element(By.ID, "liaison").text == "en direct", 30)
    driver.execute_script(WATCH)
    if "aucun banc au travail" not in page_text(driver):
        fail("benches before any ran: " + page_text(driver))
    run("BENCHES")

    # Progress and stages, live.
    shot = []

    def done():
        # One picture of the benches at work, on the way.
        if not shot and any(0 < p < 100 for p in seen(driver)["progress"]) and \
                "programmation" in page_text(driver):
            driver.save_screenshot(os.environ["SHOT"] + "-en-cours.png")
            shot.append(True)
        return 100 in seen(driver)["progress"]

    until("the progress at 100 %", done, 240)
    progress = seen(driver)["progress"]
    if not any(0 < p < 100 for p in progress):
        fail("no progress seen between 0 and 100 %: " + str(progress))
    if progress != sorted(progress):
        fail("the progress went back: " + str(progress))
    stages = seen(driver)["stages"]
    ports = {key for key in stages if len(stages[key]) >= 3}
    for bench in ("banc1", XSS):
        for port in ("sim:1", "sim:2"):
            if bench + " " + port not in ports:
                fail("%s %s did not change stage live: %s" % (bench, port, stages))
    run("BENCHES_WAIT")
    until("both benches ended", lambda: page_text(driver).count("terminé à") == 2, 30)

    # The bench named like an element is text, and nothing of it ran.
    names = [e.text for e in driver.find_elements(By.CSS_SELECTOR, "article.banc h3")]
    if XSS not in names:
        fail("the bench's name is not shown as it is: " + str(names))
    if driver.execute_script("return document.querySelectorAll('img').length") != 0:
        fail("the bench's name made an element")
    try:
        driver.switch_to.alert
        fail("an alert opened")
    except NoAlertPresentException:
        pass
    if driver.execute_script("return window.__alerted"):
        fail("the bench's name ran a script")

    # The API and the metrics say what the journal says.
    lots = json.loads(fetch(BOARD + "/api/lots")[2])
    lot = lots["lots"][0]
    verified = sql("SELECT count(DISTINCT serial) FROM px3_records WHERE operation = 'verify' "
                   "AND outcome = 'succeeded'")
    queued = sql("SELECT count(*) FROM px3_fleet_sets WHERE state = 'programmed'")
    if not (lot["programmes"] == lot["postes"] == 8 == int(verified) == int(queued)):
        fail("/api/lots %s, the journal %s verified, the queue %s" % (lot, verified, queued))
    if lot["avancement"] != 100 or lot["restants"] != 0 or lot["a_reprendre"] != 0:
        fail("/api/lots: " + str(lot))
    tries = int(sql("SELECT count(*) FROM px3_records WHERE operation = 'program'"))
    if lot["rendement_premier_passage"] != (8 / tries if tries else None):
        fail("first pass %s with %d programmings" % (lot["rendement_premier_passage"], tries))
    status, _, one = fetch(BOARD + "/api/lots/" + lot["id"])
    if status != 200 or json.loads(one)["lot"]["programmes"] != 8:
        fail("/api/lots/ID: %d %s" % (status, one))
    benches = json.loads(fetch(BOARD + "/api/benches")[2])["bancs"]
    if sorted(b["banc"] for b in benches) != sorted(["banc1", XSS]):
        fail("/api/benches: " + str(benches))
    for bench in benches:
        if [p["port"] for p in bench["ports"]] != ["sim:1", "sim:2"] or bench["fin"] is None:
            fail("/api/benches: " + str(bench))
    metrics = fetch(BOARD + "/metrics")[2]
    total = 0
    by_bench = {}
    for line in metrics.splitlines():
        if line.startswith("px3_sets_programmed_total{"):
            bench = line.split('bench="')[1].split('"')[0]
            by_bench[bench] = by_bench.get(bench, 0) + int(line.rsplit(" ", 1)[1])
            total += int(line.rsplit(" ", 1)[1])
    journal_by_bench = dict(
        (row.split("|")[0], int(row.split("|")[1])) for row in
        sql("SELECT bench, count(*) FROM px3_fleet_sets WHERE state = 'programmed' "
            "GROUP BY bench").splitlines())
    if total != 8 or by_bench.get("banc1", 0) + by_bench.get(XSS.replace('"', '\\"'), 0) != 8 \
            or by_bench.get("banc1") != journal_by_bench.get("banc1"):
        fail("/metrics %s, the queue %s:\n%s" % (by_bench, journal_by_bench, metrics))
    if "px3_journal_up 1" not in metrics:
        fail("/metrics: " + metrics)

    # A run whose heartbeat stopped.
    sql("INSERT INTO px3_board_runs (holder, bench, lot, heartbeat, heartbeat_seconds) VALUES "
        "('essai', 'banc muet', '%s', now() - interval '2 minutes', 5); "
        "SELECT pg_notify('px3_board', 'essai')" % lot_id(driver))
    until("a silent bench", lambda: "sans nouvelles depuis" in bench_text(driver, "banc muet"), 30)
    sql("DELETE FROM px3_board_runs WHERE holder = 'essai'; SELECT pg_notify('px3_board', 'x')")
    until("the silent bench gone", lambda: "banc muet" not in page_text(driver), 30)

    # A failure another bench sent to the journal: listed with its reason
    # as text, counted by the metrics, and the set no longer a first pass.
    # It came a second before the set's programming that succeeded.
    sql("INSERT INTO px3_records (uid, operation, started, ended, device, file, serial, "
        "outcome, reason, host) SELECT 'essai-1', 'program', t, t, 'sim:9', "
        "'/ailleurs/lot/240101.PX3', '240101', 'failed', '<b>câble</b> débranché', 'banc9' "
        "FROM (SELECT to_char((min(started)::timestamptz - interval '1 second') AT TIME ZONE "
        "'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') AS t FROM px3_records WHERE serial = "
        "'240101' AND operation = 'program') AS first; SELECT pg_notify('px3_board', 'essai')")
    until("the failure listed", lambda: "<b>câble</b> débranché" in page_text(driver), 30)
    if driver.execute_script("return document.querySelectorAll('.echecs b:not(.serie)').length"):
        fail("the reason made an element")
    lot = json.loads(fetch(BOARD + "/api/lots")[2])["lots"][0]
    if lot["premier_passage"] != 7 or lot["essayes"] != 8 or \
            lot["rendement_premier_passage"] != 0.875:
        fail("first pass after a failure: " + str(lot))
    metrics = fetch(BOARD + "/metrics")[2]
    failures = [l for l in metrics.splitlines() if l.startswith("px3_failures_total{")]
    journal_failures = sql("SELECT count(*) FROM px3_records WHERE outcome = 'failed'")
    if len(failures) != 1 or not failures[0].endswith(" " + journal_failures) or \
            'reason="échec : <b>câble</b> débranché"' not in failures[0]:
        fail("/metrics failures %s, the journal %s" % (failures, journal_failures))

    driver.save_screenshot(os.environ["SHOT"] + ".png")
    driver.set_window_size(420, 1400)
    driver.save_screenshot(os.environ["SHOT"] + "-etroit.png")
    driver.set_window_size(1280, 1000)

    # The server away: the notice, then the board by itself once it is back.
    run("SERVER_STOP")
    until("the notice of the server away",
          lambda: "journal partagé injoignable" in page_text(driver), 60)
    if "100 %" not in page_text(driver):
        fail("what was read is no longer shown under the notice")
    status, _, body = fetch(BOARD + "/api/lots")
    if status != 200 or json.loads(body)["journal"]["joignable"] is not False:
        fail("/api/lots with the server away: %d %s" % (status, body))
    run("SERVER_START")
    until("the board back", lambda: "injoignable" not in page_text(driver)
          and "100 %" in page_text(driver), 60)
    if driver.execute_script("return window.__mark") != "sans rechargement":
        fail("the page was loaded again")

    # The lot's report, from its link.
    driver.find_element(By.CSS_SELECTOR, "article.lot a.rapport").click()
    until("the lot's report", lambda: "/lots/" + lot["id"] in driver.current_url, 30)
    report = driver.find_element(By.TAG_NAME, "body").text
    if "Rapport de lot" not in report or any(str(240101 + i) not in report for i in range(8)):
        fail("the lot's report: " + report[:500])
    if "câble" not in report or "87,5 %" not in report:
        fail("the lot's report does not say what the board says: " + report[:2000])
    driver.save_screenshot(os.environ["SHOT"] + "-rapport.png")
    status, _, _ = fetch(BOARD + "/lots/" + "0" * 64)
    if status != 404:
        fail("an unknown lot: %d" % status)

    # The live pages are bounded: the browser's and 7 more, then 503; the
    # board answers meanwhile.
    host, port = BOARD.split("//")[1].split(":")
    watchers = []
    for _ in range(7):
        connection = http.client.HTTPConnection(host, int(port), timeout=10)
        connection.request("GET", "/evenements")
        response = connection.getresponse()
        if response.status != 200:
            fail("live page %d: %d" % (len(watchers) + 2, response.status))
        watchers.append(connection)
    if fetch(BOARD + "/evenements")[0] != 503:
        fail("a ninth live page was taken")
    if fetch(BOARD + "/api/lots")[0] != 200:
        fail("the board did not answer with its live pages taken")
    for connection in watchers:
        connection.close()
    # A closed page is seen at the board's next update: one brought at once
    # by a notification rather than by its periodic refresh.
    sql("SELECT pg_notify('px3_board', 'x')")
    until("a live page's place given back", lambda: fetch(BOARD + "/metrics")[0] == 200 and
          _live_status() == 200, 30)

    # Nothing of the server's address in a page.
    for path in ("/", "/api/lots", "/api/benches", "/metrics"):
        if os.environ["SERVER_DIR"] in fetch(BOARD + path)[2]:
            fail(path + " shows the server's address")

    # Off the default address, the token.
    for path in ("/", "/api/lots", "/metrics", "/evenements", "/?jeton=mauvais-jeton-0000000"):
        status, _, body = fetch(GUARDED + path)
        if status != 401 or "Jeton requis" not in body and path != "/api/lots":
            fail("%s without the token: %d" % (path, status))
    status, headers, _ = fetch(GUARDED + "/?jeton=" + TOKEN)
    cookie = headers.get("Set-Cookie", "")
    if status != 303 or headers.get("Location") != "/" or "HttpOnly" not in cookie \
            or "SameSite=Strict" not in cookie:
        fail("the token in the address: %d %s" % (status, dict(headers)))
    status, headers, _ = fetch(GUARDED + "/%0d%0aX-Injecte:%201?jeton=" + TOKEN)
    if status != 303 or headers.get("Location") != "/" or headers.get("X-Injecte"):
        fail("the token with a path of line ends: %d %s" % (status, dict(headers)))
    if fetch(GUARDED + "/api/lots", {"Authorization": "Bearer " + TOKEN})[0] != 200:
        fail("the token as a bearer")
    if fetch(BOARD + "/", {"Host": "ailleurs.example:80"})[0] != 403:
        fail("a page asked for under another name was given")
    request = urllib.request.Request(BOARD + "/api/lots", data=b"x", method="POST")
    try:
        urllib.request.urlopen(request, timeout=10)
        fail("a POST was answered")
    except urllib.error.HTTPError as error:
        if error.code != 405:
            fail("a POST: %d" % error.code)
    driver.get(GUARDED + "/?jeton=" + TOKEN)
    until("the guarded board", lambda: driver.find_element(By.ID, "liaison").text == "en direct",
          30)
    if "jeton" in driver.current_url:
        fail("the token stayed in the address: " + driver.current_url)
    kept = [c for c in driver.get_cookies() if c["name"] == "px3_jeton"]
    if not kept or not kept[0]["httpOnly"] or kept[0].get("sameSite") != "Strict":
        fail("the token's cookie: " + str(driver.get_cookies()))
    if driver.execute_script("return document.cookie").find(TOKEN) >= 0:
        fail("the page's script can read the token")


main()
