# Sourced by run.sh and capture.sh: how a fresh home is set up for the real
# client against the stand-in model service.

standin_key=sk-ant-standin-0000000000000000000000000000

# standin_home HOME: onboarding done, the stand-in's key approved, HOME/proj trusted.
standin_home() {
  cat > "$1/.claude.json" <<JSON
{"hasCompletedOnboarding": true, "theme": "dark",
 "customApiKeyResponses": {"approved": ["${standin_key: -20}"], "rejected": []},
 "projects": {"$1/proj": {"hasTrustDialogAccepted": true, "allowedTools": []}}}
JSON
}

# standin_env HOME PORT: sets `client_env`, the client's whole environment.
standin_env() {
  client_env=(HOME="$1" PATH=/usr/bin:/bin ANTHROPIC_BASE_URL="http://127.0.0.1:$2" ANTHROPIC_API_KEY="$standin_key"
              CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC=1 DISABLE_AUTOUPDATER=1 DISABLE_TELEMETRY=1 TERM=xterm-256color)
}
