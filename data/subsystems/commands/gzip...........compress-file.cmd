gzip -f
