// The venue page: rooms as cards, one room's detail, live levels. Talks to
// the service's own API and events only.
"use strict";

const TEXTS = {
  en: {
    title: "Rooms", back: "‹ Rooms", askToken: "The service's token (ask the technician)",
    useToken: "Use", recall: "Recall a preset", controls: "Controls", mute: "Master mute",
    mic: "Mic level", music: "Music level", echo: "Echo level", levels: "Levels",
    curves: "Response", micCurve: "Mic", musicCurve: "Music",
    technician: "For technicians: backup and restore", backupNow: "Back up now",
    online: "On line", offline: "Off line", since: "since", locked: "Locked", drift: "Differs from house preset",
    busy: "Working…", muteOn: "Muted", muteOff: "Off", restore: "Restore", noBackups: "No backups yet.",
    confirmBackup: "Back up every user preset of {room} now?",
    confirmRestore: "Restore {backup} to {room}? Every user preset of the unit is replaced.",
    confirmRecall: "", failed: "Could not do that", wrongToken: "The token was not accepted. Type it again.",
    eventsLost: "Live updates lost; trying again…", noPreset: "No preset known",
    backedUp: "Backup taken: {name}", nothingToBackUp: "Nothing to back up: no stored user preset.",
    restored: "Restored.", notReachable: "The service cannot be reached.", empty: "(empty)",
    restoreHouse: "Restore house preset", houseBad: "House preset not usable",
    houseFile: "House preset: {file}", houseRuns: "Runs its house preset ({file}).",
    driftKeys: "Differs from its house preset in: {keys}",
    confirmRestoreHouse: "Send the house preset {file} to {room}? Only the values that differ are changed.",
    houseRestored: "House preset restored."
  },
  "zh-Hant": {
    title: "包廂", back: "‹ 包廂", askToken: "服務的權杖（請向技術人員索取）", useToken: "使用",
    recall: "呼叫預設", controls: "控制", mute: "總靜音", mic: "麥克風音量", music: "音樂音量",
    echo: "迴音音量", levels: "電平", curves: "頻率響應", micCurve: "麥克風", musicCurve: "音樂",
    technician: "技術人員：備份與還原", backupNow: "立即備份", online: "連線", offline: "離線",
    since: "自", locked: "已鎖定", drift: "與店內預設不同", busy: "處理中…", muteOn: "已靜音",
    muteOff: "關", restore: "還原", noBackups: "尚無備份。",
    confirmBackup: "現在備份 {room} 的所有使用者預設？",
    confirmRestore: "將 {backup} 還原到 {room}？機器上所有使用者預設都會被取代。",
    failed: "無法完成", wrongToken: "權杖不被接受，請重新輸入。", eventsLost: "即時更新中斷，正在重試…",
    noPreset: "預設不明", backedUp: "已備份：{name}", nothingToBackUp: "沒有需要備份的使用者預設。",
    restored: "已還原。", notReachable: "無法連上服務。", empty: "（空）",
    restoreHouse: "還原店內預設", houseBad: "店內預設無法使用", houseFile: "店內預設：{file}",
    houseRuns: "正在使用店內預設（{file}）。", driftKeys: "與店內預設不同之處：{keys}",
    confirmRestoreHouse: "將店內預設 {file} 送到 {room}？只會改變不同的數值。",
    houseRestored: "已還原店內預設。"
  },
  "zh-Hans": {
    title: "包厢", back: "‹ 包厢", askToken: "服务的令牌（请向技术人员索取）", useToken: "使用",
    recall: "调用预设", controls: "控制", mute: "总静音", mic: "话筒音量", music: "音乐音量",
    echo: "回声音量", levels: "电平", curves: "频率响应", micCurve: "话筒", musicCurve: "音乐",
    technician: "技术人员：备份与还原", backupNow: "立即备份", online: "在线", offline: "离线",
    since: "自", locked: "已锁定", drift: "与店内预设不同", busy: "处理中…", muteOn: "已静音",
    muteOff: "关", restore: "还原", noBackups: "还没有备份。",
    confirmBackup: "现在备份 {room} 的所有用户预设？",
    confirmRestore: "将 {backup} 还原到 {room}？机器上所有用户预设都会被替换。",
    failed: "无法完成", wrongToken: "令牌不被接受，请重新输入。", eventsLost: "实时更新中断，正在重试…",
    noPreset: "预设未知", backedUp: "已备份：{name}", nothingToBackUp: "没有需要备份的用户预设。",
    restored: "已还原。", notReachable: "无法连接服务。", empty: "（空）",
    restoreHouse: "还原店内预设", houseBad: "店内预设无法使用", houseFile: "店内预设：{file}",
    houseRuns: "正在使用店内预设（{file}）。", driftKeys: "与店内预设不同之处：{keys}",
    confirmRestoreHouse: "将店内预设 {file} 发送到 {room}？只会改变不同的数值。",
    houseRestored: "已还原店内预设。"
  }
};
const BAR_TITLES = ["MIC", "IN L", "IN R", "OUT L", "OUT R", "CNT", "WOOF", "AUX L", "AUX R"];
const TOKEN_KEY = "tunsora.token";
const LANG_KEY = "tunsora.lang";

const $ = (id) => document.getElementById(id);
let lang = localStorage.getItem(LANG_KEY) || pickLanguage();
let token = localStorage.getItem(TOKEN_KEY) || "";
let rooms = new Map();
let openRoom = null; // name of the room whose detail is shown
let detail = null;
let socket = null;
let retryTimer = null;

function pickLanguage() {
  const wanted = (navigator.language || "en").toLowerCase();
  if (wanted.startsWith("zh")) {
    return /hans|cn|sg/.test(wanted) ? "zh-Hans" : "zh-Hant";
  }
  return "en";
}

function t(key, values) {
  let text = (TEXTS[lang] && TEXTS[lang][key]) || TEXTS.en[key] || key;
  for (const [name, value] of Object.entries(values || {})) text = text.replace("{" + name + "}", value);
  return text;
}

function applyLanguage() {
  document.documentElement.lang = lang;
  $("lang").value = lang;
  for (const node of document.querySelectorAll("[data-t]")) node.textContent = t(node.dataset.t);
  $("title").textContent = openRoom || t("title");
  renderRooms();
  if (detail) renderDetail();
}

function showError(text) {
  const box = $("error");
  box.textContent = text || "";
  box.hidden = !text;
}

function showNote(text) {
  const box = $("connection");
  box.textContent = text || "";
  box.hidden = !text;
}

// Token: from the address's fragment (never sent to the server), else asked once.
function takeTokenFromFragment() {
  const match = /(?:^#|&)token=([^&]+)/.exec(location.hash);
  if (!match) return;
  token = decodeURIComponent(match[1]);
  localStorage.setItem(TOKEN_KEY, token);
  history.replaceState(null, "", location.pathname + location.search);
}

function askToken(wrong) {
  localStorage.removeItem(TOKEN_KEY);
  token = "";
  $("rooms").hidden = true;
  $("detail").hidden = true;
  $("login").hidden = false;
  if (wrong) showError(t("wrongToken"));
  $("token").focus();
}

async function api(method, path, body) {
  const options = { method, headers: { Authorization: "Bearer " + token } };
  if (body !== undefined) {
    options.headers["Content-Type"] = "application/json";
    options.body = JSON.stringify(body);
  }
  let response;
  try {
    response = await fetch("/api/" + path, options);
  } catch (e) {
    throw new Error(t("notReachable"));
  }
  if (response.status === 401) {
    askToken(true);
    throw new Error(t("wrongToken"));
  }
  const type = response.headers.get("Content-Type") || "";
  const data = type.startsWith("application/json") ? await response.json() : await response.blob();
  if (!response.ok) {
    const why = data && data.error ? data.error : response.status + " " + response.statusText;
    const error = new Error(t("failed") + ": " + why);
    error.data = data;
    throw error;
  }
  return data;
}

function roomPath(name) {
  return "rooms/" + encodeURIComponent(name);
}

function sinceText(time) {
  if (!time) return "";
  const date = new Date(time);
  return t("since") + " " + date.toLocaleString(lang, { dateStyle: "short", timeStyle: "short" });
}

function cardContent(card, room) {
  card.className = "card" + (room.online ? " online" : "");
  card.replaceChildren();
  const name = document.createElement("div");
  name.className = "name";
  name.textContent = room.name;
  const state = document.createElement("div");
  state.className = "line";
  const dot = document.createElement("span");
  dot.className = "dot";
  state.append(dot, (room.online ? t("online") : t("offline")) + " " + sinceText(room.since));
  const preset = document.createElement("div");
  preset.className = "line";
  preset.textContent = room.preset ? room.preset.number + "  " + room.preset.name : t("noPreset");
  card.append(name, state, preset);
  if (!room.online && room.reason) {
    const reason = document.createElement("div");
    reason.className = "line";
    reason.textContent = room.reason;
    card.append(reason);
  }
  for (const [flag, key] of [[room.locked, "locked"], [room.drift, "drift"],
    [room.houseProblem, "houseBad"], [room.busy, "busy"]]) {
    if (!flag) continue;
    const badge = document.createElement("span");
    badge.className = "badge";
    badge.textContent = t(key);
    card.append(badge);
  }
}

function renderRooms() {
  const list = $("rooms");
  list.replaceChildren();
  for (const room of rooms.values()) {
    const card = document.createElement("button");
    card.dataset.room = room.name;
    cardContent(card, room);
    card.addEventListener("click", () => openDetail(room.name));
    list.append(card);
  }
}

function updateRoom(room) {
  rooms.set(room.name, room);
  const card = document.querySelector('#rooms [data-room="' + CSS.escape(room.name) + '"]');
  if (card) cardContent(card, room); else renderRooms();
  if (openRoom === room.name) {
    cardContent($("state"), room);
    renderHouse(room);
    // Another client or the unit changed it: read the values again.
    if (detail && (!detail.preset !== !room.preset || (room.preset && detail.preset &&
        room.preset.number !== detail.preset.number) || room.online !== detail.online ||
        JSON.stringify(room.drift) !== JSON.stringify(detail.drift))) loadDetail();
    if (detail) {
      detail.drift = room.drift;
      detail.houseProblem = room.houseProblem;
    }
  }
}

function setRooms(list) {
  rooms = new Map(list.map((room) => [room.name, room]));
  renderRooms();
}

// Events: the token is the first message, since a browser cannot set headers here.
function connectEvents() {
  clearTimeout(retryTimer);
  const scheme = location.protocol === "https:" ? "wss://" : "ws://";
  socket = new WebSocket(scheme + location.host + "/api/events");
  socket.addEventListener("open", () => socket.send(JSON.stringify({ token })));
  socket.addEventListener("message", (event) => {
    const message = JSON.parse(event.data);
    if (message.type === "hello") {
      showNote("");
      setRooms(message.rooms);
      watch();
    } else if (message.type === "room") {
      delete message.type;
      updateRoom(message);
    } else if (message.type === "levels" && message.room === openRoom) {
      showLevels(message.levels);
    } else if (message.type === "error") {
      showError(t("failed") + ": " + message.error);
    }
  });
  socket.addEventListener("close", () => {
    socket = null;
    if (!token) return;
    showNote(t("eventsLost"));
    retryTimer = setTimeout(connectEvents, 3000);
  });
}

function watch() {
  if (socket && socket.readyState === WebSocket.OPEN)
    socket.send(JSON.stringify({ watch: openRoom ? [openRoom] : [] }));
}

function buildLevels() {
  const box = $("levels");
  box.replaceChildren();
  for (const title of BAR_TITLES) {
    const bar = document.createElement("div");
    bar.className = "bar";
    // Bottom to top: five green, two yellow, one red.
    for (let k = 0; k < 8; ++k) {
      const segment = document.createElement("i");
      if (k >= 5) segment.className = k === 7 ? "top" : "mid";
      bar.append(segment);
    }
    const label = document.createElement("b");
    label.textContent = title;
    bar.append(label);
    box.append(bar);
  }
}

// Position 0..8 lights trunc(8 p / 9) of the eight segments, as the meter does.
function showLevels(levels) {
  const bars = $("levels").children;
  levels.forEach((position, i) => {
    if (!bars[i]) return;
    const lit = Math.floor((8 * position) / 9);
    [...bars[i].querySelectorAll("i")].forEach((segment, k) => segment.classList.toggle("lit", k < lit));
  });
}

async function openDetail(name) {
  openRoom = name;
  detail = null;
  $("rooms").hidden = true;
  $("detail").hidden = false;
  $("back").hidden = false;
  $("title").textContent = name;
  $("presets").replaceChildren();
  $("backups").replaceChildren();
  $("technician").open = false;
  showLevels(new Array(9).fill(0));
  cardContent($("state"), rooms.get(name));
  renderHouse(rooms.get(name));
  watch();
  await loadDetail();
}

function closeDetail() {
  openRoom = null;
  detail = null;
  $("detail").hidden = true;
  $("rooms").hidden = false;
  $("back").hidden = true;
  $("title").textContent = t("title");
  watch();
}

async function loadDetail() {
  const name = openRoom;
  try {
    const room = await api("GET", roomPath(name));
    if (openRoom !== name) return;
    detail = room;
    rooms.set(name, room);
    showError("");
    renderDetail();
    loadCurves();
  } catch (e) {
    showError(e.message);
  }
}

function valueOf(key) {
  if (!detail) return null;
  const running = detail.running && detail.running.preset;
  return (running && running[key]) || (detail.device && detail.device[key]) || null;
}

// Only for a room with a house preset: what it runs against it, and the button.
function renderHouse(room) {
  $("house").hidden = !room.housePreset;
  if (!room.housePreset) return;
  const file = room.housePreset;
  $("houseText").textContent = room.houseProblem ? room.houseProblem
    : !room.ready ? t("houseFile", { file })
    : Array.isArray(room.drift) ? t("driftKeys", { keys: room.drift.join(", ") })
    : t("houseRuns", { file });
  $("restoreHouse").disabled = !room.ready || !!room.houseProblem;
}

function renderDetail() {
  cardContent($("state"), detail);
  renderHouse(detail);
  const ready = !!detail.ready;
  const presets = $("presets");
  presets.replaceChildren();
  for (const preset of detail.presets || []) {
    if (!preset.stored) continue;
    const button = document.createElement("button");
    button.textContent = preset.number;
    const small = document.createElement("small");
    small.textContent = preset.name;
    button.append(small);
    if (detail.preset && detail.preset.number === preset.number) button.className = "current";
    button.addEventListener("click", () => write("recall", { preset: preset.number }));
    presets.append(button);
  }
  const mute = valueOf("mute");
  const muted = !!(mute && mute.raw);
  $("mute").setAttribute("aria-pressed", String(muted));
  $("mute").textContent = muted ? t("muteOn") : t("muteOff");
  $("mute").disabled = !ready;
  for (const id of ["micLevel", "musicLevel", "echoLevel"]) {
    const input = $(id);
    const value = valueOf(input.dataset.key);
    input.disabled = !ready || !value;
    if (value) input.value = value.raw;
    $(id + "Text").textContent = value ? value.text.trim() : "";
  }
  $("backupNow").disabled = !ready;
}

async function loadCurves() {
  for (const [id, channel] of [["curveMic", "mic"], ["curveMusic", "music"]]) {
    const img = $(id);
    try {
      const blob = await api("GET", roomPath(openRoom) + "/response.png?channel=" + channel + "&width=800&height=400");
      if (img.src) URL.revokeObjectURL(img.src);
      img.src = URL.createObjectURL(blob);
    } catch (e) {
      img.removeAttribute("src");
    }
  }
}

async function write(action, body, method) {
  const name = openRoom;
  showError("");
  try {
    const answer = await api(method || "POST", roomPath(name) + "/" + action, body);
    if (openRoom === name) {
      detail = answer.room;
      rooms.set(name, answer.room);
      renderDetail();
      if (action !== "set" || ["mic.gain", "music.gain"].includes(body.key)) loadCurves();
    }
    return answer;
  } catch (e) {
    showError(e.message);
    if (e.data && e.data.room && openRoom === name) {
      detail = e.data.room;
      renderDetail();
    }
    return null;
  }
}

async function loadBackups() {
  const list = $("backups");
  try {
    const backups = await api("GET", roomPath(openRoom) + "/backups");
    list.replaceChildren();
    if (!backups.length) {
      const li = document.createElement("li");
      li.textContent = t("noBackups");
      list.append(li);
    }
    for (const backup of backups.reverse()) {
      const li = document.createElement("li");
      const text = document.createElement("span");
      text.textContent = new Date(backup.time).toLocaleString(lang) + " · " + backup.reason +
        " · " + (backup.stored.join(", ") || t("empty"));
      const button = document.createElement("button");
      button.textContent = t("restore");
      button.addEventListener("click", async () => {
        if (!confirm(t("confirmRestore", { backup: backup.name, room: openRoom }))) return;
        if (await write("restore", { backup: backup.name })) {
          showNote(t("restored"));
          loadBackups();
        }
      });
      li.append(text, button);
      list.append(li);
    }
  } catch (e) {
    showError(e.message);
  }
}

function start() {
  takeTokenFromFragment();
  $("lang").addEventListener("change", () => {
    lang = $("lang").value;
    localStorage.setItem(LANG_KEY, lang);
    applyLanguage();
  });
  $("tokenForm").addEventListener("submit", (event) => {
    event.preventDefault();
    token = $("token").value.trim();
    if (!token) return;
    localStorage.setItem(TOKEN_KEY, token);
    $("token").value = "";
    showError("");
    begin();
  });
  $("back").addEventListener("click", closeDetail);
  $("mute").addEventListener("click", () => {
    const mute = valueOf("mute");
    write("set", { key: "mute", raw: mute && mute.raw ? 0 : 1 });
  });
  for (const id of ["micLevel", "musicLevel", "echoLevel"]) {
    const input = $(id);
    // The value goes when the finger lifts; a drag would queue every step.
    input.addEventListener("change", () => write("set", { key: input.dataset.key, raw: Number(input.value) }));
  }
  $("backupNow").addEventListener("click", async () => {
    if (!confirm(t("confirmBackup", { room: openRoom }))) return;
    const answer = await write("backup", {});
    if (answer) {
      showNote(answer.backup ? t("backedUp", { name: answer.backup }) : t("nothingToBackUp"));
      loadBackups();
    }
  });
  $("restoreHouse").addEventListener("click", async () => {
    const room = rooms.get(openRoom) || detail;
    if (!room || !confirm(t("confirmRestoreHouse", { file: room.housePreset, room: openRoom }))) return;
    if (await write("restore-house", {})) showNote(t("houseRestored"));
  });
  $("technician").addEventListener("toggle", () => { if ($("technician").open) loadBackups(); });
  buildLevels();
  applyLanguage();
  if (token) begin(); else askToken(false);
}

async function begin() {
  $("login").hidden = true;
  $("rooms").hidden = false;
  try {
    setRooms(await api("GET", "rooms"));
    if (!socket) connectEvents();
  } catch (e) {
    if (token) showError(e.message);
  }
}

start();
