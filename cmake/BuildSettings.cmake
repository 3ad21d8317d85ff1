# Build settings written into one generated header. Override any of them with -D on the cmake line.
set(SD_PREFS_PASSWORD "velvetharborquietmo3" CACHE STRING "Password of the encrypted preferences")
set(SD_PREFS_SALT "herbを毎回9グラム未満" CACHE STRING "Salt of the encrypted preferences")
set(SD_CRYPTO_IV "Qm7&Wz!Rb2^Yx9Lp" CACHE STRING "IV text of the AES helper (16 bytes)")
set(SD_CRYPTO_KEY "Vg4#Np8%Hs2!Kd6$Tw9^Fj3&Zc5*Mb1+" CACHE STRING "Key text of the AES helper (32 bytes)")

# Escapes a value for a C++ string literal: backslashes and quotes.
function(sd_cxx_escape var value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${var} "${value}" PARENT_SCOPE)
endfunction()

sd_cxx_escape(SD_PREFS_PASSWORD_ESC "${SD_PREFS_PASSWORD}")
sd_cxx_escape(SD_PREFS_SALT_ESC "${SD_PREFS_SALT}")
sd_cxx_escape(SD_CRYPTO_IV_ESC "${SD_CRYPTO_IV}")
sd_cxx_escape(SD_CRYPTO_KEY_ESC "${SD_CRYPTO_KEY}")

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
