"""A small client of the WebDriver protocol (W3C) for Debian's chromedriver and chromium,
standard library only. It starts both, headless, with a software WebGL 2 renderer."""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request


class WebDriverError(RuntimeError):
    pass


def find_program(setting, names):
    """A program named by an environment setting, or the first of `names` on PATH."""
    chosen = os.environ.get(setting)
    if chosen:
        return chosen
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise WebDriverError(f"none of {', '.join(names)} is on PATH (set {setting}, or run scripts/setup --web)")


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Browser:
    """One chromedriver process with one headless chromium session.

    `profile` is the browser's user-data folder; pass the same one to a later Browser to test
    what survives a browser restart. Without it a fresh temporary one is used. With `autoplay`
    false the browser keeps sound off until the page is touched, as browsers do by default."""

    def __init__(self, width=540, height=960, scale=1, profile=None, log=None, autoplay=True, extra_args=()):
        self.driver_path = find_program("CHROMEDRIVER", ["chromedriver"])
        self.browser_path = find_program("CHROMIUM", ["chromium", "chromium-browser", "google-chrome"])
        self._own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="sculpture-browser-")
        self.port = free_port()
        self._log = log or open(os.devnull, "w")
        self.driver = subprocess.Popen(
            [self.driver_path, f"--port={self.port}", "--allowed-ips=127.0.0.1"],
            stdout=self._log, stderr=subprocess.STDOUT)
        self.base = f"http://127.0.0.1:{self.port}"
        self.session = None
        try:
            self._wait_for_driver()
            self._start_session(width, height, scale, autoplay, list(extra_args))
        except Exception:
            self.close()
            raise

    def _wait_for_driver(self):
        deadline = time.time() + 20
        while time.time() < deadline:
            if self.driver.poll() is not None:
                raise WebDriverError(f"chromedriver exited with status {self.driver.returncode}")
            try:
                self._request("GET", "/status")
                return
            except (urllib.error.URLError, ConnectionError):
                time.sleep(0.05)
        raise WebDriverError("chromedriver did not answer within 20 s")

    def _start_session(self, width, height, scale, autoplay, extra_args):
        args = [
            "--headless=new",
            # SwiftShader gives WebGL 2 without a GPU; it must be asked for explicitly.
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            # The machine's network is closed: no background calls that would only fail.
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-default-apps",
            "--no-first-run",
            "--no-default-browser-check",
            f"--window-size={width},{height}",
            f"--user-data-dir={self.profile}",
        ]
        if autoplay:
            args.append("--autoplay-policy=no-user-gesture-required")
        args += extra_args
        # Chromium refuses to start as root with its sandbox on.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")
        capabilities = {
            "capabilities": {
                "alwaysMatch": {
                    "browserName": "chrome",
                    "goog:chromeOptions": {"binary": self.browser_path, "args": args},
                    "goog:loggingPrefs": {"browser": "ALL"},
                }
            }
        }
        reply = self._request("POST", "/session", capabilities)
        self.session = reply["sessionId"]
        # The window size leaves out the browser's frame; the page's viewport is set exactly.
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def _request(self, method, path, body=None, timeout=60):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                payload = json.loads(response.read() or b"{}")
        except urllib.error.HTTPError as e:
            try:
                detail = json.loads(e.read()).get("value", {})
                message = detail.get("message", "") if isinstance(detail, dict) else str(detail)
            except ValueError:
                message = str(e)
            raise WebDriverError(f"{method} {path}: {message.splitlines()[0] if message else e}") from None
        if "sessionId" in payload and "value" not in payload:
            return payload
        value = payload.get("value")
        if isinstance(value, dict) and "sessionId" in value:
            return value
        return value

    def _session(self, method, path, body=None, timeout=60):
        return self._request(method, f"/session/{self.session}{path}", body, timeout)

    def cdp(self, command, params=None):
        return self._session("POST", "/goog/cdp/execute", {"cmd": command, "params": params or {}})

    def before_each_page(self, script):
        """Runs a script in every page opened from now on, before the page's own."""
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": script})

    def open(self, url):
        self._session("POST", "/url", {"url": url}, timeout=120)

    def reload(self):
        self._session("POST", "/refresh", {}, timeout=120)

    def run(self, script, *args):
        """Runs a function body in the page and returns its result."""
        return self._session("POST", "/execute/sync", {"script": script, "args": list(args)})

    def run_async(self, script, *args, timeout=30):
        """Runs a function body that calls its last argument with the result."""
        self._session("POST", "/timeouts", {"script": int(timeout * 1000)})
        return self._session("POST", "/execute/async", {"script": script, "args": list(args)},
                             timeout=timeout + 10)

    def new_tab(self):
        """Opens a blank tab and switches to it; returns the handle of the tab left."""
        left = self._session("GET", "/window")
        handle = self._session("POST", "/window/new", {"type": "tab"})["handle"]
        self._session("POST", "/window", {"handle": handle})
        return left

    def switch_to(self, handle):
        """Switches to a tab; returns the handle of the tab left."""
        left = self._session("GET", "/window")
        self._session("POST", "/window", {"handle": handle})
        return left

    def close_tab_and_return(self, handle):
        self._session("DELETE", "/window")
        self._session("POST", "/window", {"handle": handle})

    def wait_for(self, script, timeout=60, interval=0.1, what=None):
        """Polls `script` until it returns something true; returns that."""
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            last = self.run(script)
            if last:
                return last
            time.sleep(interval)
        raise WebDriverError(f"timed out after {timeout} s waiting for {what or script} (last: {last!r})")

    def screenshot(self):
        """The viewport as PNG bytes."""
        return base64.b64decode(self._session("GET", "/screenshot"))

    def pointer(self, kind, steps):
        """One pointer (`mouse` or `touch`) through a list of (action, x, y, ms) steps, where action
        is 'move', 'down' or 'up' and x, y are viewport pixels."""
        actions = []
        for action, x, y, duration in steps:
            if action == "move":
                actions.append({"type": "pointerMove", "x": int(x), "y": int(y), "duration": duration,
                                "origin": "viewport"})
            elif action == "down":
                actions.append({"type": "pointerDown", "button": 0})
            elif action == "up":
                actions.append({"type": "pointerUp", "button": 0})
            elif action == "pause":
                actions.append({"type": "pause", "duration": duration})
        self._session("POST", "/actions", {"actions": [{
            "type": "pointer", "id": f"{kind}-1", "parameters": {"pointerType": kind},
            "actions": actions}]})
        self._session("DELETE", "/actions")

    def click(self, x, y, kind="mouse"):
        self.pointer(kind, [("move", x, y, 0), ("down", 0, 0, 0), ("pause", 0, 0, 60), ("up", 0, 0, 0)])

    def drag(self, points, kind="touch", step_ms=30):
        steps = [("move", points[0][0], points[0][1], 0), ("down", 0, 0, 0)]
        for x, y in points[1:]:
            steps.append(("move", x, y, step_ms))
        steps.append(("up", 0, 0, 0))
        self.pointer(kind, steps)

    def touches(self, frames, step_ms=30):
        """Several fingers at once through the DevTools protocol: `frames` is a list of lists of
        (x, y) viewport points, one list per moment, one point per finger; the fingers touch
        down at the first moment and lift after the last."""
        def points(frame):
            return [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for i, (x, y) in enumerate(frame)]

        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": points(frames[0])})
        for frame in frames[1:]:
            time.sleep(step_ms / 1000)
            self.cdp("Input.dispatchTouchEvent", {"type": "touchMove", "touchPoints": points(frame)})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def console(self):
        """Console lines since the last call: (level, message)."""
        entries = self._session("POST", "/se/log", {"type": "browser"}) or []
        return [(e.get("level", ""), e.get("message", "")) for e in entries]

    def cpu_seconds(self):
        """The processor time the browser's processes (the driver's descendants) have used so
        far, in seconds; None where /proc cannot tell."""
        try:
            children, times = {}, {}
            for entry in os.listdir("/proc"):
                if not entry.isdigit():
                    continue
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                except OSError:
                    continue
                pid, parent = int(entry), int(fields[1])
                children.setdefault(parent, []).append(pid)
                times[pid] = int(fields[11]) + int(fields[12])  # utime + stime, in ticks
            total, stack = 0, list(children.get(self.driver.pid, []))
            while stack:
                pid = stack.pop()
                total += times.get(pid, 0)
                stack += children.get(pid, [])
            return total / os.sysconf("SC_CLK_TCK")
        except (OSError, ValueError, IndexError):
            return None

    def close(self):
        if self.session:
            try:
                self._request("DELETE", f"/session/{self.session}", timeout=20)
            except Exception:
                pass
            self.session = None
        if self.driver and self.driver.poll() is None:
            self.driver.terminate()
            try:
                self.driver.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.driver.kill()
        if self._own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
