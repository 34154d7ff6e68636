# cmake -DSOURCE=file -DDEST=folder -P CopyIfPresent.cmake: copies the file when it exists.
if(EXISTS "${SOURCE}")
  file(COPY "${SOURCE}" DESTINATION "${DEST}")
endif()
