#!/usr/bin/python3
"""The venue page in headless Chromium at a phone's size, against
tunsora-service with two tunsora-sim units and one room whose port is not
there: the rooms appear, a recall from the page reaches the unit (its frame
log shows it), the level bars move, a knob turned on the unit shows as drift
from the house preset and the page's restore sends it back, the page fits
the phone and speaks Chinese when asked. Screenshots go to --screenshots."""

import argparse
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

PHONE = (390, 844)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, check, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        result = check()
        if result:
            return result
        time.sleep(0.1)
    raise AssertionError("timed out waiting for " + what)


def api(port, token, path):
    request = urllib.request.Request(
        "http://127.0.0.1:%d/api/%s" % (port, path), headers={"Authorization": "Bearer " + token})
    with urllib.request.urlopen(request, timeout=10) as answer:
        return json.load(answer)


def start_unit(sim, folder, name):
    link = os.path.join(folder, name)
    log = os.path.join(folder, name + ".log")
    process = subprocess.Popen([sim, "--link", link, "--log", log], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    wait_for(name + " to start", lambda: os.path.exists(link))
    return process, link, log


def browser():
    options = Options()
    options.binary_location = "/usr/bin/chromium"
    options.add_argument("--headless=new")
    options.add_argument("--window-size=%d,%d" % PHONE)
    options.add_argument("--force-device-scale-factor=1")
    options.add_argument("--disable-gpu")
    options.add_argument("--no-first-run")
    options.add_argument("--lang=en-US")
    # Chromium's sandbox cannot start as root; as anyone else it stays on.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("mobileEmulation", {
        "deviceMetrics": {"width": PHONE[0], "height": PHONE[1], "pixelRatio": 2.0},
        "userAgent": "Mozilla/5.0 (Linux; Android 13) Mobile"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def lit_pattern(driver):
    return driver.execute_script(
        "return [...document.querySelectorAll('#levels .bar')]"
        ".map(b => b.querySelectorAll('i.lit').length).join(',')")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--cli", help="tunsora-cli (default: beside --sim)")
    parser.add_argument("--screenshots", help="folder for the pictures")
    args = parser.parse_args()
    cli = args.cli or os.path.join(os.path.dirname(args.sim), "tunsora-cli")

    folder = tempfile.mkdtemp(prefix="tunsora-page-")
    passed = False
    processes = []
    driver = None
    try:
        first, first_link, first_log = start_unit(args.sim, folder, "unit1")
        second, second_link, second_log = start_unit(args.sim, folder, "unit2")
        processes += [first, second]
        # VIP 2's house preset is what its unit runs now.
        subprocess.run([cli, "save", "-o", os.path.join(folder, "vip2.prs"), "--port", second_link],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        rooms = os.path.join(folder, "rooms.txt")
        with open(rooms, "w", encoding="utf-8") as f:
            f.write("[rooms]\nRoom 1 = %s\nVIP 2 = %s\nBar = %s\n[house]\nVIP 2 = vip2.prs\n"
                    % (first_link, second_link, os.path.join(folder, "no-such-port")))
        port = free_port()
        state = os.path.join(folder, "state")
        service = subprocess.Popen(
            [args.service, "--rooms", rooms, "--listen", "127.0.0.1:%d" % port,
             "--state-dir", state, "--watch", "1"],
            stderr=open(os.path.join(folder, "service.log"), "w"))
        processes.append(service)
        token_file = os.path.join(state, "token")
        wait_for("the token file", lambda: os.path.exists(token_file))
        token = open(token_file).read().strip()
        wait_for("both units on line", lambda: sum(
            1 for r in api(port, token, "rooms") if r["ready"]) == 2)

        driver = browser()
        driver.get("http://127.0.0.1:%d/#token=%s" % (port, token))
        wait = WebDriverWait(driver, 20)
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#rooms .card")) == 3)
        # The fragment is gone from the address once the token is kept.
        assert "token" not in driver.current_url, driver.current_url
        assert driver.execute_script("return localStorage.getItem('tunsora.token')") == token
        cards = {c.get_attribute("data-room"): c for c in
                 driver.find_elements(By.CSS_SELECTOR, "#rooms .card")}
        assert "online" in cards["Room 1"].get_attribute("class")
        assert "online" not in cards["Bar"].get_attribute("class")
        assert "F01" in cards["Room 1"].text, cards["Room 1"].text
        width = driver.execute_script("return document.documentElement.scrollWidth")
        assert width <= PHONE[0], "the page is %d px wide" % width
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            driver.save_screenshot(os.path.join(args.screenshots, "service-rooms.png"))

        cards["Room 1"].click()
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#presets button")) >= 4)
        before = open(first_log).read().count("0x20 RECALL")
        recall = [b for b in driver.find_elements(By.CSS_SELECTOR, "#presets button")
                  if b.text.startswith("F02")][0]
        recall.click()
        wait_for("the recall in the unit's frame log",
                 lambda: "0x20 RECALL 01" in open(first_log).read())
        assert open(first_log).read().count("0x20 RECALL") == before + 1
        wait.until(lambda d: d.execute_script(
            "const b = document.querySelector('#presets button.current');"
            "return b && b.textContent.startsWith('F02');"))
        assert "F02" in driver.find_element(By.ID, "state").text

        # Levels: asked for while the room is open, and they move.
        wait_for("the unit to be asked for levels",
                 lambda: "0x40" in open(first_log).read())
        seen = set()
        wait_for("level bars that move",
                 lambda: seen.add(lit_pattern(driver)) or len(seen - {"0,0,0,0,0,0,0,0,0"}) >= 2)
        wait.until(lambda d: d.find_element(By.ID, "curveMic").get_attribute("src").startswith("blob:"))
        width = driver.execute_script("return document.documentElement.scrollWidth")
        assert width <= PHONE[0], "the room's page is %d px wide" % width
        if args.screenshots:
            driver.save_screenshot(os.path.join(args.screenshots, "service-room.png"))

        # A control from the page reaches the unit.
        mute = driver.find_element(By.ID, "mute")
        assert mute.is_enabled() and mute.get_attribute("aria-pressed") == "false"
        mute.click()
        wait_for("the mute in the frame log", lambda: re.search(r"0x35 \S+ 01", open(first_log).read()))
        wait.until(lambda d: d.find_element(By.ID, "mute").get_attribute("aria-pressed") == "true")

        # No house preset, no button.
        assert not driver.find_element(By.ID, "house").is_displayed()
        # A hand on VIP 2's mic knob: the watch sees it, the page's restore sends it back.
        driver.find_element(By.ID, "back").click()
        [c for c in driver.find_elements(By.CSS_SELECTOR, "#rooms .card")
         if c.get_attribute("data-room") == "VIP 2"][0].click()
        wait.until(lambda d: d.find_element(By.ID, "house").is_displayed())
        wait.until(lambda d: "vip2.prs" in d.find_element(By.ID, "houseText").text)
        gains = len(re.findall(r"0x34 ", open(second_log).read()))
        second.send_signal(signal.SIGUSR1)
        wait.until(lambda d: "mic.gain" in d.find_element(By.ID, "houseText").text)
        assert "Differs from house preset" in driver.find_element(By.ID, "state").text
        if args.screenshots:
            driver.save_screenshot(os.path.join(args.screenshots, "service-house.png"))
        driver.execute_script("window.confirm = () => true")
        driver.find_element(By.ID, "restoreHouse").click()
        wait_for("the restore in the frame log",
                 lambda: len(re.findall(r"0x34 ", open(second_log).read())) == gains + 1)
        wait.until(lambda d: "Runs its house preset" in d.find_element(By.ID, "houseText").text)
        assert "Differs" not in driver.find_element(By.ID, "state").text
        assert [r for r in api(port, token, "rooms") if r["name"] == "VIP 2"][0]["drift"] is False

        # Chinese, kept for the next visit.
        Select(driver.find_element(By.ID, "lang")).select_by_value("zh-Hant")
        assert driver.find_element(By.CSS_SELECTOR, "[data-t=recall]").text == "呼叫預設"
        Select(driver.find_element(By.ID, "lang")).select_by_value("zh-Hans")
        assert driver.find_element(By.CSS_SELECTOR, "[data-t=recall]").text == "调用预设"
        driver.refresh()
        wait.until(lambda d: len(d.find_elements(By.CSS_SELECTOR, "#rooms .card")) == 3)
        assert driver.find_element(By.ID, "title").text == "包厢"

        # Leaving the room stops the level polls.
        driver.execute_script("localStorage.setItem('tunsora.lang', 'en')")
        time.sleep(1.0)
        polls = open(first_log).read().count("0x40")
        time.sleep(1.5)
        assert open(first_log).read().count("0x40") == polls, "levels asked for with nobody watching"

        # A wrong token is asked for again, in words.
        driver.execute_script("localStorage.setItem('tunsora.token', 'wrong-token-wrong-token')")
        driver.refresh()
        wait.until(lambda d: d.find_element(By.ID, "login").is_displayed())
        assert "token" in driver.find_element(By.ID, "error").text.lower()
        print("page test: ok")
        passed = True
        return 0
    except Exception:
        if driver:
            for entry in driver.get_log("browser"):
                print("browser:", entry, file=sys.stderr)
        raise
    finally:
        if driver:
            driver.quit()
        for process in reversed(processes):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
        # Kept when something failed: the service's log and the frame logs are there.
        if passed:
            shutil.rmtree(folder, ignore_errors=True)
        else:
            print("page test: logs in " + folder, file=sys.stderr)


if __name__ == "__main__":
    sys.exit(main())
