# Writes the text file IN into the header OUT as the string NAME.
file(READ ${IN} text)
file(WRITE ${OUT} "static const char ${NAME}[] = R\"text(${text})text\";\n")
