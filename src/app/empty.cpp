// Keeps a library target non-empty while its folders are still empty.
