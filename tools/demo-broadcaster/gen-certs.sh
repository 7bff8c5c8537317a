#!/bin/sh
# Makes the demo broadcaster's own certificate authority and a server
# certificate for 127.0.0.1 and localhost, both valid for ten years.
#   gen-certs.sh OUTDIR
set -eu
out="$1"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -sha256 \
  -subj "/O=Brio Demo/CN=Brio Demo Broadcaster CA" \
  -addext "basicConstraints=critical,CA:TRUE" \
  -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$work/ca.key" -out "$work/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -sha256 \
  -subj "/O=Brio Demo/CN=127.0.0.1" \
  -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null
printf '%s\n' "basicConstraints=CA:FALSE" \
  "keyUsage=critical,digitalSignature,keyEncipherment" \
  "extendedKeyUsage=serverAuth" \
  "subjectAltName=IP:127.0.0.1,DNS:localhost" > "$work/ext.cnf"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" \
  -CAcreateserial -days 3650 -sha256 -extfile "$work/ext.cnf" \
  -out "$work/server.pem" 2>/dev/null
chmod 600 "$work/server.key"
mv "$work/ca.pem" "$work/server.pem" "$work/server.key" "$out/"
