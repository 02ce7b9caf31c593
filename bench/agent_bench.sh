#!/usr/bin/env bash
# The agent at work, with a real broker and an emulated card at line pace (57600 baud):
#  1. from a publish to the card holding the new program, and its parts (compile, transfer) as the
#     agent's status reports them;
#  2. the agent's memory (RSS) over 100,000 updates to one field.
# The sign is a 64x16 one with one program, a subtitle showing {{price}}; --sample measures the
# 256x64 sample instead (its first program's subtitle shows the field).
# Usage: bench/agent_bench.sh [BUILD_DIR] [--sample]   (default: build)
set -euo pipefail
sign=small
args=()
for a in "$@"; do
  if [ "$a" = --sample ]; then sign=sample; else args+=("$a"); fi
done
build=$(cd "${args[0]:-build}" && pwd)
cli="$build/bin/ledsmith-cli"
work=$(mktemp -d /tmp/agent-bench.XXXXXX)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
cd "$work"
cp -r "$build/bin/led.ctl" "$build/bin/zx" "$build/bin/sample" .
if [ "$sign" = small ]; then
  project=sample/price.led
  # The sample's screen settings at 64x16, one program of one subtitle window filling it.
  screen=$(grep -m1 '<Screen ' sample/sample.led |
    sed -e 's/Screen_Width="[0-9]*"/Screen_Width="64"/' -e 's/Screen_Height="[0-9]*"/Screen_Height="16"/')
  cat > "$project" <<LED
<?xml version="1.0" encoding="UTF-8"?>
<Media Version="1.0.0">
$screen
    <Program Program_Name="价格" Play_Mode="3" Play_Counts="1">
      <Panel Panel_Name="字幕-1" Panel_Left="0" Panel_Top="0" Panel_Width="64" Panel_Height="16" Panel_Type="83">
        <File Algin="1" V_Algin="0" Rotate="0" In_Action="0" In_Speed="2" Stay="16" Enter_Stay="0" Name="doc/subtitle.rtf"/>
      </Panel>
    </Program>
  </Screen>
</Media>
LED
  "$cli" --app-dir . edit "$project" --window 1/字幕-1 --text "{{price}}" >/dev/null
else
  project=sample/sample.led
  "$cli" --app-dir . edit "$project" --window 1/字幕-1 --text "今日 {{price}} 元" >/dev/null
fi
echo "price=0" > lobby.vars

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\n' "$port" > mosquitto.conf
/usr/sbin/mosquitto -c mosquitto.conf >broker.log 2>&1 & pids+=($!)
"$cli" simulate-card --listen tcp://127.0.0.1:0 --baud 57600 --store "$work/store" --quiet >card.out 2>&1 & pids+=($!)
for _ in $(seq 50); do [ -s card.out ] && break; sleep 0.1; done
cat > fleet.toml <<TOML
[[sign]]
name = "lobby"
port = "$(head -1 card.out)"
project = "$project"
vars = "lobby.vars"
TOML
mosquitto_sub -p "$port" -t ledsmith/lobby/status >status.log & pids+=($!)
XDG_STATE_HOME="$work/state" "$cli" --app-dir . agent fleet.toml --mqtt "mqtt://127.0.0.1:$port" --min-interval 1 --fast \
  >agent.log 2>&1 & agent=$!; pids+=($agent)

wait_sent() { # until the status says sent, nothing pending, after line $1 of status.log
  for _ in $(seq 600); do
    if tail -n +"$1" status.log | grep -q '"pending":false,"result":"sent"'; then return 0; fi
    sleep 0.05
  done
  echo "no delivery" >&2; return 1
}
wait_sent 1
echo "publish -> card holds the new program ($project, the program that shows the field, 57600 baud):"
for v in 1.10 2.20 3.30 4.40 5.50; do
  sleep 1.2
  n=$(($(wc -l <status.log) + 1))
  t0=$(date +%s%N)
  mosquitto_pub -p "$port" -t ledsmith/lobby/var/price/set -m "$v"
  wait_sent "$n"
  t1=$(date +%s%N)
  last=$(tail -n +"$n" status.log | grep '"result":"sent"' | tail -1)
  compile=$(sed -n 's/.*"compile_ms":\([0-9]*\).*/\1/p' <<<"$last")
  transfer=$(sed -n 's/.*"transfer_ms":\([0-9]*\).*/\1/p' <<<"$last")
  echo "  value $v: $(( (t1 - t0) / 1000000 )) ms total, compile ${compile:-?} ms, transfer ${transfer:-?} ms"
done

rss() { awk '/VmRSS/ {print $2}' /proc/"$agent"/status; }
echo "memory over 100,000 updates (RSS in kB):"
echo "  before: $(rss)"
for round in 1 2 3 4; do
  seq $(( (round - 1) * 25000 )) $(( round * 25000 - 1 )) | mosquitto_pub -p "$port" -t ledsmith/lobby/var/price/set -l
  sleep 2
  echo "  after $((round * 25000)): $(rss)"
done
n=$(($(wc -l <status.log) + 1))
mosquitto_pub -p "$port" -t ledsmith/lobby/var/price/set -m final
wait_sent "$n"
sleep 3
echo "  settled: $(rss)"
echo "deliveries of slot 0 during the run: $(grep -c 'delivered' agent.log)"
