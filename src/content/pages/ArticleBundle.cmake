# cmake -DCONTENT=<data/content/page_Gs> -DINDEX_OUT=<file> -DARTICLES_OUT=<file> -P ArticleBundle.cmake
# cmake -DCONTENT=<data/content/page_gs> -DARTICLES_OUT=<file> -P ArticleBundle.cmake
#
# Turns the naming articles, kept as UTF-8 text with LF line ends, into the two
# GBK files the program embeds:
#  - INDEX_OUT: index.txt with CR LF line ends ("title|file" lines);
#  - ARTICLES_OUT: every article in index order, each introduced by a line
#    "\f<file>" (form feed, the page's file name) and followed by its text as stored.
# Without INDEX_OUT the folder has no index: every <stem>.txt in it becomes the
# page "<stem>.htm", in file-name order; an empty or missing folder gives an empty bundle.
# A character GBK cannot hold stops the build (iconv fails) instead of turning into "?".

function(convert_to_gbk utf8File gbkFile)
  execute_process(COMMAND iconv -f UTF-8 -t CP936 INPUT_FILE ${utf8File} OUTPUT_FILE ${gbkFile}
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    file(REMOVE ${gbkFile})
    message(FATAL_ERROR "${utf8File}: cannot be converted to GBK: ${error}")
  endif()
endfunction()

string(ASCII 12 formFeed)

# Adds the article in ${file} to the bundle as the page "<stem>.htm".
function(append_article file stem)
  file(READ ${file} article)
  string(FIND "${article}" "${formFeed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${file}: holds a form feed")
  endif()
  file(APPEND ${ARTICLES_OUT}.utf8 "${formFeed}${stem}.htm\n${article}")
endfunction()

if(NOT DEFINED INDEX_OUT)
  file(GLOB texts ${CONTENT}/*.txt)
  list(SORT texts)
  file(WRITE ${ARTICLES_OUT}.utf8 "")
  foreach(text IN LISTS texts)
    get_filename_component(name ${text} NAME)
    if(NOT name MATCHES "^([A-Za-z0-9_]+)\\.txt$")
      message(FATAL_ERROR "${text}: page file names are letters, digits and '_' only")
    endif()
    append_article(${text} ${CMAKE_MATCH_1})
  endforeach()
  convert_to_gbk(${ARTICLES_OUT}.utf8 ${ARTICLES_OUT})
  file(REMOVE ${ARTICLES_OUT}.utf8)
  return()
endif()

file(READ ${CONTENT}/index.txt index)
foreach(refused ";" "[" "]" "\r" "${formFeed}")
  string(FIND "${index}" "${refused}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${CONTENT}/index.txt: ';', brackets, CR and form feeds are not allowed in the index")
  endif()
endforeach()
string(REPLACE "\n" "\r\n" indexCrLf "${index}")
file(WRITE ${INDEX_OUT}.utf8 "${indexCrLf}")
convert_to_gbk(${INDEX_OUT}.utf8 ${INDEX_OUT})
file(REMOVE ${INDEX_OUT}.utf8)

string(REGEX REPLACE "\n$" "" index "${index}")
string(REPLACE "\n" ";" lines "${index}")
file(WRITE ${ARTICLES_OUT}.utf8 "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[^|]+\\|([A-Za-z0-9_]+)\\.htm$")
    message(FATAL_ERROR "${CONTENT}/index.txt: malformed line '${line}'")
  endif()
  set(stem ${CMAKE_MATCH_1})
  if(NOT EXISTS ${CONTENT}/${stem}.txt)
    message(FATAL_ERROR "${CONTENT}/${stem}.txt: missing article of index line '${line}'")
  endif()
  append_article(${CONTENT}/${stem}.txt ${stem})
endforeach()
convert_to_gbk(${ARTICLES_OUT}.utf8 ${ARTICLES_OUT})
file(REMOVE ${ARTICLES_OUT}.utf8)
